// The console when standard output is a console of character cells (the
// Win32 console): the PC text screen written cell by cell, each character
// with the attribute byte of the current colour.  The console keeps its own
// cursor, which it takes over from the screen at start and after every
// command; the screen answers at once, and nothing is read from the input.
#ifndef KESTRANO_CONSOLE_CELL_CONSOLE_H_
#define KESTRANO_CONSOLE_CELL_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_console.h"

namespace kestrano {

class CellScreen;
class Platform;

// The attribute byte of a colour setting: the background's low three bits
// above the foreground's low four.  Foregrounds 16 to 31 show their colour
// 0 to 15, without blinking.
uint8_t CellAttribute(int foreground, int background);

class CellConsole : public ScreenConsole {
 public:
  // Without `colour` every cell gets the attribute the screen had at start.
  CellConsole(Platform& platform, CellScreen& screen, bool colour);
  ~CellConsole() override;
  CellConsole(const CellConsole&) = delete;
  CellConsole& operator=(const CellConsole&) = delete;

  void SetColour(int foreground, int background, int border) override;
  void ClearScreen() override;
  void CommandStarting(bool starts_program) override;
  void CommandEnded() override;

 protected:
  void BeginOutput() override;
  void EndOutput() override;
  void Beep() override;
  void Show(unsigned char byte) override;
  void Scroll() override;
  void Clear() override;
  void MoveTo(int row, int column) override;

 private:
  enum class TakeOver { kNone, kAtStart, kAfterCommand };

  void ReadSize();
  void HideCursor();
  void TakeOverCursor();
  // The cells gathered for the cursor's row go to the screen.
  void FlushCells();

  Platform& platform_;
  CellScreen& screen_;
  const bool colour_;
  uint8_t attribute_;
  bool cursor_hidden_ = false;
  TakeOver take_over_ = TakeOver::kAtStart;
  // Characters of the cursor's row not yet written, from `cells_from_`.
  std::u16string cells_;
  int cells_from_ = 1;
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_CELL_CONSOLE_H_
