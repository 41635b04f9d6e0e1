#include "run/failure_handler.h"

#include "base/failure.h"
#include "console/console.h"
#include "run/stage_marker.h"
#include "run/stage_messages.h"

namespace kestrano {

Continuation FailureHandler::Handle(const std::string& stage_marker,
                                    const std::string& current_list_file) {
  if (state_ != State::kArmed)
    throw FatalFailure("a failure reached the failure handler while it was " +
                       std::string(state_ == State::kRunning ? "running"
                                                             : "not installed"));
  state_ = State::kRunning;
  Continuation next = Continuation::kEnd;
  try {
    SetColour(console_, 7);
    if (stage_marker == kStageNoConfig) {
      console_.PrintTextLine(kNoConfigMessage);
      console_.PrintTextLine(kNoConfigSecondLine);
      next = Continuation::kEnd;
    } else if (stage_marker == kStageNoFareaDat) {
      console_.PrintTextLine(kNoFareaDatMessage);
      next = Continuation::kEnd;
    } else if (stage_marker == kStageNonNumeric) {
      console_.PrintTextLine(kNonNumericMessage);
      next = Continuation::kFinishStep;
    } else if (stage_marker == kStageNoDirectory) {
      console_.PrintText(kFileNotFound);
      console_.PrintTextLine(current_list_file);
      next = Continuation::kNextAreaStep;
    } else {
      next = Continuation::kEnd;
    }
  } catch (const Failure& failure) {
    throw FatalFailure(std::string("failure while reporting a failure in stage \"") +
                       stage_marker + "\": " + failure.what());
  }
  state_ = State::kArmed;
  return next;
}

void FailureHandler::HandleBoardRoot(const std::string& board_root) {
  if (state_ != State::kArmed)
    throw FatalFailure("a failure of the return to the board root reached the"
                       " failure handler while it was not armed");
  state_ = State::kRunning;
  try {
    SetColour(console_, 7);
    console_.PrintText(kFileNotFound);
    console_.PrintTextLine(board_root);
  } catch (const Failure& failure) {
    throw FatalFailure(
        std::string("failure while reporting a failure of the return to the"
                    " board root: ") +
        failure.what());
  }
  state_ = State::kArmed;
}

}  // namespace kestrano
