// Telling a terminal's cursor position report (ESC [ row ; column R) apart
// from the keys a user types around it, byte by byte, so that no byte after
// the report ever has to be read.
#ifndef KESTRANO_PLATFORM_CURSOR_REPLY_H_
#define KESTRANO_PLATFORM_CURSOR_REPLY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestrano {

class CursorReplyScanner {
 public:
  // Takes bytes read from the terminal; stops at the end of a report and
  // returns how many of `bytes` it took (all of them unless a report ended
  // before the last).  Bytes that turn out to be no part of a report are
  // kept as typed keys, in the order they came.
  size_t Take(std::string_view bytes);

  // The report, once one has ended.
  const std::optional<CursorPosition>& report() const { return report_; }
  // How many bytes a report still needs at the least: so many can be read
  // without reading past its end.  0 once a report has ended.
  size_t NeedAtLeast() const;
  // The typed keys: every byte taken that was no part of the report,
  // including the start of a report cut short.
  std::string TypedKeys() const { return typed_ + pending_; }
  // The typed keys once no more bytes will be read: a report begun, from
  // "ESC [" on, is a reply cut short and is dropped; a lone escape is a
  // key.
  std::string KeysWithoutReplyCutShort() const {
    return state_ == State::kText || state_ == State::kEscape ? TypedKeys() : typed_;
  }

 private:
  enum class State { kText, kEscape, kBracket, kRow, kSemicolon, kColumn };

  void TakeByte(char c);
  // A digit of the row or the column: added to `number`, in state
  // `in_number`.  False for any other byte.
  bool TakeDigit(char c, int* number, State in_number);
  // What looked like the start of a report was typed keys after all.
  void GiveUpPending();

  State state_ = State::kText;
  std::string pending_;  // the report begun so far
  std::string typed_;
  int row_ = 0;
  int column_ = 0;
  std::optional<CursorPosition> report_;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_CURSOR_REPLY_H_
