#include "console/cell_console.h"

#include <algorithm>

#include "base/code_page_437.h"
#include "platform/cell_screen.h"
#include "platform/platform.h"

namespace kestrano {

uint8_t CellAttribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 7) << 4) | (foreground & 15));
}

CellConsole::CellConsole(Platform& platform, CellScreen& screen, bool colour)
    : platform_(platform),
      screen_(screen),
      colour_(colour),
      attribute_(colour ? CellAttribute(7, 0) : screen.StartAttribute()) {
  ReadSize();
}

CellConsole::~CellConsole() {
  // The program ends: the cursor is shown again; the colour stays.
  FlushCells();
  if (cursor_hidden_) screen_.ShowCursor(true);
  platform_.SetTerminalRestore({});
}

void CellConsole::SetColour(int foreground, int background, int border) {
  CheckColour(foreground, background, border);
  // The border has no counterpart on a console window.
  if (!colour_) return;
  FlushCells();
  attribute_ = CellAttribute(foreground, background);
  // What the commands write, and the prompt after the program, shows in
  // the colour set last.
  screen_.SetAttribute(attribute_);
}

void CellConsole::ClearScreen() {
  HideCursor();
  if (take_over_ == TakeOver::kAfterCommand) ReadSize();
  take_over_ = TakeOver::kNone;
  Clear();
  screen_.MoveCursor({row_, column_});
}

void CellConsole::CommandStarting(bool starts_program) {
  FlushCells();
  // Where the last command left the cursor is where this one goes on; the
  // lines the program carries out itself leave the cursor alone.  Only
  // when the console's own output came last does it place the cursor.
  if (starts_program && take_over_ != TakeOver::kNone) {
    TakeOverCursor();
    FlushCells();
  }
  if (take_over_ == TakeOver::kNone)
    screen_.MoveCursor({row_, std::min(column_, columns_)});
  if (cursor_hidden_) {
    screen_.ShowCursor(true);
    cursor_hidden_ = false;
    platform_.SetTerminalRestore({});
  }
}

void CellConsole::CommandEnded() { take_over_ = TakeOver::kAfterCommand; }

void CellConsole::BeginOutput() {
  HideCursor();
  if (take_over_ != TakeOver::kNone) TakeOverCursor();
}

void CellConsole::EndOutput() {
  FlushCells();
  screen_.MoveCursor({row_, std::min(column_, columns_)});
}

void CellConsole::Beep() {
  FlushCells();
  screen_.Beep();
}

void CellConsole::ReadSize() {
  ScreenSize size = screen_.WindowSize();
  // A screen needs a row for the window and one below it.
  if (size.rows >= 2 && size.columns >= 1) {
    rows_ = size.rows;
    columns_ = size.columns;
  }
}

void CellConsole::HideCursor() {
  if (cursor_hidden_) return;
  screen_.ShowCursor(false);
  cursor_hidden_ = true;
  TerminalRestore restore;
  restore.show_cursor = true;
  platform_.SetTerminalRestore(restore);
}

void CellConsole::TakeOverCursor() {
  bool at_start = take_over_ == TakeOver::kAtStart;
  take_over_ = TakeOver::kNone;
  ReadSize();
  CursorPosition at = screen_.Cursor();
  int row = std::clamp(at.row, 1, rows_);
  int column = std::clamp(at.column, 1, columns_);
  if (row < rows_) {
    row_ = row;
    column_ = column;
    return;
  }
  // In the last row, below the window.  At start the window moves up and
  // output goes on in the row above, in the same column; after a command a
  // line end is written, which leaves the cursor in column 1.
  row_ = WindowBottom();
  Scroll();
  if (at_start) MoveTo(WindowBottom(), column);
}

void CellConsole::Show(unsigned char byte) {
  if (column_ > columns_) LineEnd();
  if (cells_.empty()) cells_from_ = column_;
  cells_ += static_cast<char16_t>(Cp437CodePoint(byte));
  ++column_;
}

void CellConsole::FlushCells() {
  if (cells_.empty()) return;
  screen_.WriteCells({row_, cells_from_}, cells_, attribute_);
  cells_.clear();
}

void CellConsole::Scroll() {
  FlushCells();
  screen_.ScrollUp(1, WindowBottom(), attribute_);
  row_ = WindowBottom();
  column_ = 1;
}

void CellConsole::Clear() {
  FlushCells();
  screen_.Clear(attribute_);
  row_ = 1;
  column_ = 1;
}

void CellConsole::MoveTo(int row, int column) {
  FlushCells();
  row_ = row;
  column_ = column;
}

}  // namespace kestrano
