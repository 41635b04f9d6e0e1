#include "console/terminal_console.h"

#include <algorithm>
#include <optional>

#include "platform/code_page_437.h"
#include "console/terminal_sequences.h"
#include "platform/platform.h"

namespace kestrano {

TerminalConsole::TerminalConsole(Platform& platform, bool colour)
    : platform_(platform), colour_(colour) {
  ReadSize();
  platform_.SetMessageSink(this);
}

TerminalConsole::~TerminalConsole() {
  platform_.SetMessageSink(nullptr);
  // The program ends: the cursor is shown again; the colour stays.
  if (cursor_hidden_) {
    out_ += kShowCursor;
    cursor_hidden_ = false;
  }
  Flush();
  platform_.SetTerminalRestore(TerminalRestore{});
}

void TerminalConsole::SetColour(int foreground, int background, int border) {
  CheckColour(foreground, background, border);
  // The border has no counterpart on a terminal.  The colour the terminal
  // already draws in needs no sequence.
  if (pen_set_ && foreground == foreground_ && background == background_)
    return;
  foreground_ = foreground;
  background_ = background;
  pen_set_ = false;
  UsePen();
  Flush();
}

void TerminalConsole::ClearScreen() {
  HideCursor();
  // The cursor is then at row 1, column 1, wherever it stood before.
  if (take_over_ == TakeOver::kAtStart) take_over_ = TakeOver::kNone;
  if (take_over_ == TakeOver::kAfterCommand) {
    take_over_ = TakeOver::kNone;
    ReadSize();
  }
  program_ran_ = false;
  Clear();
  Flush();
}

void TerminalConsole::CommandStarting(bool starts_program) {
  if (starts_program) {
    // What the last command left is taken over before this one draws
    // after it, and the terminal is the user's again for the command.
    if (take_over_ != TakeOver::kNone) TakeOverCursor(true);
    platform_.SettleConsole();
    program_ran_ = true;
  }
  if (cursor_hidden_) {
    out_ += kShowCursor;
    cursor_hidden_ = false;
  }
  Flush();
}

void TerminalConsole::CommandEnded() {
  // Asked lazily, before the next output or the next program: lines the
  // program carries out itself between them need no question of their
  // own.  The command may have changed the rendition, too.
  take_over_ = TakeOver::kAfterCommand;
  pen_set_ = false;
}

void TerminalConsole::BeginOutput() {
  HideCursor();
  if (take_over_ != TakeOver::kNone) TakeOverCursor(false);
}

void TerminalConsole::HideCursor() {
  if (cursor_hidden_) return;
  out_ += kHideCursor;
  cursor_hidden_ = true;
  // The output may reach the terminal in parts, and an exit may come
  // between two of them, inside a scroll whose margins are set.
  platform_.SetTerminalRestore(
      TerminalRestore{.show_cursor = true, .reset_margins = true});
}

void TerminalConsole::ReadSize() {
  std::optional<ScreenSize> size = platform_.TerminalSize();
  told_size_ = size;
  // A screen needs a row for the window and one below it.
  if (size && size->rows >= 2 && size->columns >= 1) {
    rows_ = size->rows;
    columns_ = size->columns;
  } else {
    rows_ = 25;
    columns_ = 80;
  }
}

void TerminalConsole::TakeOverCursor(bool before_program) {
  bool at_start = take_over_ == TakeOver::kAtStart;
  bool after_program = program_ran_;
  Flush();
  std::optional<ScreenSize> size_before = told_size_;
  ReadSize();
  bool same_size = size_before.has_value() == told_size_.has_value() &&
                   (!size_before || (size_before->rows == told_size_->rows &&
                                     size_before->columns == told_size_->columns));
  if (!at_start && same_size && platform_.CursorUntouched()) {
    // Nothing has written to the terminal or read from it since the
    // console's own output: the cursor stands where that left it.  The
    // console's next output puts it there again, in case keys being typed
    // have echoed since; the next program simply follows them.
    take_over_ = TakeOver::kNone;
    program_ran_ = false;
    if (after_program && commands_seen_ == CommandsSeen::kNone)
      commands_seen_ = CommandsSeen::kLeftCursor;
    if (!before_program && row_known_)
      AppendMoveCursor(out_, row_, std::min(column_, columns_));
    return;
  }
  std::optional<CursorPosition> at = platform_.QueryCursor();
  if (!at && before_program) {
    // Not known: the next program draws where the last one stopped, and
    // the console's own next output takes over after both.
    return;
  }
  take_over_ = TakeOver::kNone;
  program_ran_ = false;
  if (!at && !platform_.KeysHeldQuestion()) {
    // Not known, and nothing but the commands moved it.  After commands
    // that have so far always left the cursor where the console had it
    // (commands that write only files), it is taken to be there still;
    // else at the start of the window's bottom row.
    if (after_program && commands_seen_ == CommandsSeen::kLeftCursor) {
      if (row_known_) AppendMoveCursor(out_, row_, std::min(column_, columns_));
      return;
    }
    MoveTo(WindowBottom(), 1);
    return;
  }
  if (!at) {
    // Not known, and keys typed ahead wait in the input, whose echo may
    // have moved the cursor anywhere after the output before.  Output
    // goes on from wherever the cursor stands, after a line end that
    // writes over nothing and keeps to the window; until the cursor is
    // known again, every line end is made so.
    row_known_ = false;
    row_ = WindowBottom();
    column_ = 1;
    if (WindowBottom() < 2) {
      row_known_ = true;
      Scroll();
      return;
    }
    UsePen();
    AppendLineEndInWindow(out_, WindowBottom(), true);
    return;
  }
  int row = std::clamp(at->row, 1, rows_);
  int column = std::clamp(at->column, 1, columns_);
  if (after_program && commands_seen_ != CommandsSeen::kMovedCursor)
    commands_seen_ = row_known_ && row == row_ &&
                             column == std::min(column_, columns_)
                         ? CommandsSeen::kLeftCursor
                         : CommandsSeen::kMovedCursor;
  row_known_ = true;
  if (row < rows_) {
    row_ = row;
    column_ = column;
    return;
  }
  // In the last row, below the window.  At start the window moves up and
  // output goes on in the row above, in the same column; after a command a
  // line end is written, which leaves the cursor in column 1.
  Scroll();
  if (at_start) MoveTo(WindowBottom(), column);
}

void TerminalConsole::LineEnd() {
  if (row_known_) {
    ScreenConsole::LineEnd();
    return;
  }
  // The scroll blanks the new bottom row in the current colour.
  UsePen();
  AppendLineEndInWindow(out_, WindowBottom(), false);
  column_ = 1;
}

void TerminalConsole::ShowMessage(std::string_view line) {
  BeginOutput();
  for (char c : line) {
    unsigned char byte = static_cast<unsigned char>(c);
    // A byte that continues a UTF-8 character takes no column of its own.
    if (byte >= 0x80 && byte < 0xc0) {
      out_ += c;
      continue;
    }
    if (column_ > columns_) LineEnd();
    UsePen();
    out_ += c;
    ++column_;
  }
  LineEnd();
  EndOutput();
}

void TerminalConsole::Show(unsigned char byte) {
  if (column_ > columns_) LineEnd();
  UsePen();
  // Printable ASCII is its own glyph.
  if (byte >= 32 && byte < 127) {
    out_ += static_cast<char>(byte);
  } else {
    out_ += Cp437Glyph(byte);
  }
  ++column_;
}

void TerminalConsole::Scroll() {
  // Setting the margins, scrolling and resetting them go out together; an
  // exit that comes while only a part has been written resets them (see
  // HideCursor).  The new bottom row is blanked in the current colour.
  UsePen();
  AppendScrollWindowUp(out_, WindowBottom());
  AppendMoveCursor(out_, WindowBottom(), 1);
  row_ = WindowBottom();
  column_ = 1;
}

void TerminalConsole::Clear() {
  row_known_ = true;
  UsePen();
  out_ += ClearSequence();
  row_ = 1;
  column_ = 1;
}

void TerminalConsole::MoveTo(int row, int column) {
  if (!row_known_) {
    // Only the column is known, and the row stands for the window's
    // bottom: a move within the row (bytes 28 and 29) or up one (byte 30)
    // is made from where the cursor is; any other move is to a known place.
    if (row == row_ || row == row_ - 1) {
      if (row != row_) AppendMoveUp(out_, 1);
      column_ = column;
      AppendMoveToColumn(out_, column);
      return;
    }
    row_known_ = true;
  }
  row_ = row;
  column_ = column;
  AppendMoveCursor(out_, row, column);
}

void TerminalConsole::UsePen() {
  if (pen_set_ || !colour_) return;
  AppendColourSequence(out_, foreground_, background_);
  pen_set_ = true;
}

void TerminalConsole::Flush() {
  if (out_.empty()) return;
  platform_.WriteOutput(out_);
  out_.clear();
}

}  // namespace kestrano
