// A console of character cells in memory, and the in-memory platform
// (memory_platform.h) with it for its standard output: for tests of the
// cell console.
#ifndef KESTRANO_TESTS_SUPPORT_MEMORY_CELL_SCREEN_H_
#define KESTRANO_TESTS_SUPPORT_MEMORY_CELL_SCREEN_H_

#include <string>
#include <vector>

#include "platform/cell_screen.h"
#include "support/memory_platform.h"

namespace kestrano {

struct MemoryCell {
  char16_t character = u' ';
  uint8_t attribute = 7;
};

class MemoryCellScreen : public CellScreen {
 public:
  MemoryCellScreen(int rows, int columns)
      : rows_(rows), columns_(columns),
        cells_(static_cast<size_t>(rows * columns)) {}

  MemoryCell& Cell(int row, int column) {
    return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
  }
  // Writes ASCII text at the cursor, as a command would (no wrap, no
  // scroll; "\n" goes to column 1 of the next row).
  void Type(const std::string& text) {
    for (char c : text) {
      if (c == '\n') {
        cursor_ = {cursor_.row + 1, 1};
      } else {
        Cell(cursor_.row, cursor_.column) = {static_cast<char16_t>(c), attribute_};
        ++cursor_.column;
      }
    }
  }

  bool cursor_shown = true;
  int beeps = 0;
  uint8_t start_attribute = 7;
  uint8_t attribute() const { return attribute_; }

  ScreenSize WindowSize() override { return {rows_, columns_}; }
  CursorPosition Cursor() override { return cursor_; }
  void MoveCursor(CursorPosition at) override { cursor_ = at; }
  void ShowCursor(bool shown) override { cursor_shown = shown; }
  void WriteCells(CursorPosition at, std::u16string_view characters,
                  uint8_t attribute) override {
    for (size_t i = 0; i < characters.size(); ++i)
      if (at.column + static_cast<int>(i) <= columns_)
        Cell(at.row, at.column + static_cast<int>(i)) = {characters[i], attribute};
  }
  void ScrollUp(int top, int bottom, uint8_t attribute) override {
    for (int row = top; row < bottom; ++row)
      for (int column = 1; column <= columns_; ++column)
        Cell(row, column) = Cell(row + 1, column);
    for (int column = 1; column <= columns_; ++column)
      Cell(bottom, column) = {u' ', attribute};
  }
  void Clear(uint8_t attribute) override {
    for (MemoryCell& cell : cells_) cell = {u' ', attribute};
  }
  uint8_t StartAttribute() override { return start_attribute; }
  void SetAttribute(uint8_t attribute) override { attribute_ = attribute; }
  void Beep() override { ++beeps; }

 private:
  int rows_;
  int columns_;
  std::vector<MemoryCell> cells_;
  CursorPosition cursor_;
  uint8_t attribute_ = 7;
};

class CellScreenPlatform : public MemoryPlatform {
 public:
  explicit CellScreenPlatform(MemoryCellScreen& screen) : screen_(screen) {
    output_is_terminal = true;
    has_terminal = true;
  }
  CellScreen* Screen() override { return &screen_; }

 private:
  MemoryCellScreen& screen_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_MEMORY_CELL_SCREEN_H_
