// A console that is a grid of character cells with an attribute byte each,
// written cell by cell, as the PC text screen was: the console of a system
// that has one (the Win32 console).  Rows and columns count from 1 in the
// visible window, whatever part of a larger buffer it shows.
#ifndef KESTRANO_PLATFORM_CELL_SCREEN_H_
#define KESTRANO_PLATFORM_CELL_SCREEN_H_

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kestrano {

class CellScreen {
 public:
  virtual ~CellScreen() = default;

  // The visible window's rows and columns.
  virtual ScreenSize WindowSize() = 0;
  // Where the cursor stands now, and moving it.
  virtual CursorPosition Cursor() = 0;
  virtual void MoveCursor(CursorPosition at) = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Writes characters (UTF-16 code units, one cell each) into one row from
  // `at`, each with `attribute`; what lies beyond the last column is
  // dropped.  The cursor does not move.
  virtual void WriteCells(CursorPosition at, std::u16string_view characters,
                          uint8_t attribute) = 0;
  // Rows `top` to `bottom` move up one row: `top`'s cells are lost, and
  // `bottom` is blanked with `attribute`.  No other row changes.
  virtual void ScrollUp(int top, int bottom, uint8_t attribute) = 0;
  // Blanks the whole window with `attribute`.
  virtual void Clear(uint8_t attribute) = 0;
  // The attribute in force when the program started, and the one that
  // what others write to the console (the commands) gets from now on.
  virtual uint8_t StartAttribute() = 0;
  virtual void SetAttribute(uint8_t attribute) = 0;
  virtual void Beep() = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_CELL_SCREEN_H_
