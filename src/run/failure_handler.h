// The single failure handler of the run.
#ifndef KESTRANO_RUN_FAILURE_HANDLER_H_
#define KESTRANO_RUN_FAILURE_HANDLER_H_

#include <string>

namespace kestrano {

class Console;

// Where the run goes on after a handled failure.
enum class Continuation { kEnd, kFinishStep, kNextAreaStep };

class FailureHandler {
 public:
  explicit FailureHandler(Console& console) : console_(console) {}

  // Arms the handler for the rest of the run.
  void Install() { state_ = State::kArmed; }

  // Takes one failure: sets colour 7, prints the message of the stage and
  // says where the run goes on; then it is armed again.  A failure while it
  // runs, or one given to it while it is not armed, is a FatalFailure.
  Continuation Handle(const std::string& stage_marker,
                      const std::string& current_list_file);

  // Takes a failure of the return to the board root at the end of the
  // run, whatever the stage: colour 7 and "File Not Found - " with the
  // board root, since what was not found is the board root's directory
  // and no area's list file.  The run then ends.
  void HandleBoardRoot(const std::string& board_root);

 private:
  enum class State { kNotInstalled, kArmed, kRunning };
  Console& console_;
  State state_ = State::kNotInstalled;
};

}  // namespace kestrano

#endif  // KESTRANO_RUN_FAILURE_HANDLER_H_
