#include "host/common/cursor_reply.h"

#include "base/ascii.h"

namespace kestrano {
namespace {

// A number of a report, kept from growing without end.
int AddDigit(int number, char c) {
  return number < 10000 ? number * 10 + (c - '0') : number;
}

}  // namespace

size_t CursorReplyScanner::Take(std::string_view bytes) {
  size_t taken = 0;
  while (taken < bytes.size() && !report_) TakeByte(bytes[taken++]);
  return taken;
}

size_t CursorReplyScanner::NeedAtLeast() const {
  if (report_) return 0;
  switch (state_) {
    case State::kText:
      return 6;  // ESC [ digit ; digit R
    case State::kEscape:
      return 5;
    case State::kBracket:
      return 4;
    case State::kRow:
      return 3;
    case State::kSemicolon:
      return 2;
    case State::kColumn:
      return 1;
  }
  return 1;
}

void CursorReplyScanner::GiveUpPending() {
  typed_ += pending_;
  pending_.clear();
  state_ = State::kText;
}

bool CursorReplyScanner::TakeDigit(char c, int* number, State in_number) {
  if (!IsAsciiDigit(c)) return false;
  pending_ += c;
  *number = AddDigit(*number, c);
  state_ = in_number;
  return true;
}

void CursorReplyScanner::TakeByte(char c) {
  // An escape always may begin a report, even inside one cut short.
  if (c == '\x1b') {
    GiveUpPending();
    pending_ = c;
    state_ = State::kEscape;
    return;
  }
  switch (state_) {
    case State::kText:
      typed_ += c;
      return;
    case State::kEscape:
      if (c == '[') {
        pending_ += c;
        state_ = State::kBracket;
        row_ = 0;
        column_ = 0;
        return;
      }
      break;
    case State::kBracket:
    case State::kRow:
      if (TakeDigit(c, &row_, State::kRow)) return;
      if (c != ';' || state_ != State::kRow) break;
      pending_ += c;
      state_ = State::kSemicolon;
      return;
    case State::kSemicolon:
    case State::kColumn:
      if (TakeDigit(c, &column_, State::kColumn)) return;
      if (c != 'R' || state_ != State::kColumn) break;
      // The report has ended.
      pending_.clear();
      state_ = State::kText;
      report_ = CursorPosition{row_, column_};
      return;
  }
  // Not a report after all (an arrow key, say): all of it was typed.
  pending_ += c;
  GiveUpPending();
}

}  // namespace kestrano
