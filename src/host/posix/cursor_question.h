// POSIX only: a terminal tells the cursor position only as a reply in its
// input; the Windows console tells it by a call.
// The cursor position question on the controlling terminal, as a user
// expects a well-behaved program to ask it: never while keys typed ahead
// wait in the input (they are left where they are, for whoever reads the
// terminal next), never echoing or leaving the reply in the input, and
// waiting as long as the terminal's round trip needs, so that a slow link
// is not taken for a terminal that does not answer.
//
// The wait is three times the slowest round trip seen, at least 200 ms.  A
// terminal that has not answered yet is given one second in all, then is
// not asked again.  A reply that comes after the wait is read and dropped
// when the terminal is settled: before the next question, before the
// terminal goes to a command, and at the end.  Until then the input stays
// without echo, so a late reply never shows.
#ifndef KESTRANO_HOST_POSIX_CURSOR_QUESTION_H_
#define KESTRANO_HOST_POSIX_CURSOR_QUESTION_H_

#include <optional>
#include <string>

#include "host/common/cursor_reply.h"
#include "host/posix/input_mode.h"
#include "platform/platform.h"

namespace kestrano {

class CursorQuestion {
 public:
  // Gets terminal `fd` ready for a question: settles an earlier one, and
  // switches the input to no echo, without line editing.  False when the
  // terminal is not to be asked now: it has been given up, or keys typed
  // ahead are waiting (they stay in the input).
  bool Prepare(int fd);
  // After the question has been written: the report, or nullopt when none
  // came within the wait.
  std::optional<CursorPosition> Await();
  // Ends a question still waiting for its reply: the reply is given the
  // rest of its time, read and dropped; the input mode is put back.
  void Settle();

  // Whether the terminal is no longer asked.
  bool given_up() const { return given_up_; }
  // Whether the last Prepare found keys typed ahead waiting.
  bool keys_waiting() const { return keys_waiting_; }
  // Whether a reply is still awaited (Settle has work to do).
  bool outstanding() const { return outstanding_; }

 private:
  long WaitMilliseconds() const;
  // Reads from the terminal what a report can still need, at most.  The
  // count read, 0 for nothing within the mode's wait, -1 on an error, -2
  // when a signal came first.
  long ReadSome();
  // Ends the question: the input mode put back, with the keys typed
  // meanwhile put back into the input before it.
  void Finish();

  int fd_ = -1;
  std::optional<InputModeChange> mode_;
  CursorReplyScanner scanner_;
  bool outstanding_ = false;  // asked, and the reply has not come yet
  long asked_at_ = 0;         // when, in monotonic milliseconds
  long slowest_ = -1;         // the slowest round trip seen (-1: none yet)
  bool given_up_ = false;
  bool keys_waiting_ = false;
  bool put_back_refused_ = false;  // the system refuses to put keys back
};

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_CURSOR_QUESTION_H_
