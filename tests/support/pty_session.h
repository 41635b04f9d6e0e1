// A child process on a fresh pseudo-terminal of 25 by 80 that a test
// talks to as it goes: a function of the test's own run there, or a
// program such as an interactive shell.  What comes is kept; keys are
// typed; optionally a terminal emulator in memory answers the cursor
// questions as a real terminal would.
#ifndef KESTRANO_TESTS_SUPPORT_PTY_SESSION_H_
#define KESTRANO_TESTS_SUPPORT_PTY_SESSION_H_

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "support/program_start.h"
#include "support/vterm_screen.h"

namespace kestrano {

class PtySession {
 public:
  // Runs `body` in the child, which exits with what it returns.
  explicit PtySession(const std::function<int()>& body, bool answer = false);
  // Starts the program `start` names in the child.
  explicit PtySession(ProgramStart start, bool answer = false);
  // A child still running is killed.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  int master() const { return master_; }
  pid_t pid() const { return pid_; }
  // Everything the child wrote so far.
  const std::string& output() const { return output_; }

  void Type(const std::string& keys);
  // Reads until `wanted` is anywhere among the output, or for at most `ms`
  // milliseconds.  Whether it came.
  bool ReadUntil(const std::string& wanted, int ms);
  // Reads until `wanted` comes after what an earlier call found, or for at
  // most `seconds`.  Whether it came.
  bool WaitFor(const std::string& wanted, double seconds = 10);
  // Reads what comes within `ms` milliseconds, if anything; false once the
  // terminal is closed.
  bool ReadFor(int ms);
  // The child's exit status (128 + signal), or -1 when it has not ended
  // within `ms` milliseconds.
  int Wait(int ms);
  // Whether the terminal's input mode has line editing and echo on.
  bool Cooked() const;
  // The terminal goes away, as when a modem or an ssh link drops.
  void HangUp();

 private:
  void Start(const std::function<void()>& child);

  std::unique_ptr<VtermScreen> screen_;  // null: nothing answers
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  size_t searched_ = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_PTY_SESSION_H_
