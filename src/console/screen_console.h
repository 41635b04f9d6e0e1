// What both consoles that draw a screen share (the terminal console and
// the console of cells): the cursor and the screen's size in the console's
// own model, and the bytes that act on the screen instead of being shown.
#ifndef KESTRANO_CONSOLE_SCREEN_CONSOLE_H_
#define KESTRANO_CONSOLE_SCREEN_CONSOLE_H_

#include <string_view>

#include "console/item_console.h"

namespace kestrano {

class ScreenConsole : public ItemConsole {
 protected:
  int Column() override { return column_; }
  int LineWidth() override { return columns_; }
  // Shows each byte, or acts on it: 7 beeps, 9 blanks to the next tab
  // stop, 10 and 13 end the line, 11 goes home, 12 clears the screen, 28
  // to 31 move the cursor within the scrolling window.
  void WriteItem(std::string_view bytes) override;
  // The next row, or the scrolling window up one row at its bottom.
  void LineEnd() override;

  virtual void Beep() = 0;
  // One shown character at the cursor, in the current colour.
  virtual void Show(unsigned char byte) = 0;
  // The scrolling window up one row, cursor to column 1 of its bottom row.
  virtual void Scroll() = 0;
  // The whole screen blanked, cursor to row 1, column 1.
  virtual void Clear() = 0;
  virtual void MoveTo(int row, int column) = 0;

  int WindowBottom() const { return rows_ - 1; }

  int rows_ = 25;
  int columns_ = 80;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_SCREEN_CONSOLE_H_
