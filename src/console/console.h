// The console: the PC text screen as the program sees it, shown on a Linux
// terminal, or a byte stream when standard output is redirected.  Every
// output of the program goes through these operations.
#ifndef KESTRANO_CONSOLE_CONSOLE_H_
#define KESTRANO_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <memory>
#include <string_view>

namespace kestrano {

class Platform;

class Console {
 public:
  virtual ~Console() = default;

  // Foreground 0 to 31 (16 to 31 blinking), background and border 0 to 15;
  // a value outside that range is a Failure.
  virtual void SetColour(int foreground, int background, int border) = 0;
  // Writes a text at the cursor by the item rule; no line end.
  virtual void PrintText(std::string_view text) = 0;
  // PrintText, then a line end.
  virtual void PrintTextLine(std::string_view text) = 0;
  // The number form (sign position, digits, one blank) by the item rule,
  // then a line end.
  virtual void PrintNumberLine(int16_t number) = 0;
  // Blanks the whole screen in the current colour; cursor to row 1, col 1.
  virtual void ClearScreen() = 0;

  // Around a command handed to the interpreter: the terminal is given back
  // as the user had it while the command runs, and the console takes over
  // the cursor position the command left.  `starts_program`: the line may
  // start a program, which then draws at the cursor (a line the program
  // carries out itself draws nothing but through the console).
  virtual void CommandStarting(bool starts_program) = 0;
  virtual void CommandEnded() = 0;
};

// The console for this process: a terminal when standard output is one,
// else redirected output, whose colours and screen clearing go to the
// terminal too unless `redirected_text_only` (the help, meant for a pager
// or a file).
std::unique_ptr<Console> MakeConsole(Platform& platform,
                                     bool redirected_text_only = false);

// "Set colour c": foreground c on black with a black border.
inline void SetColour(Console& console, int colour) {
  console.SetColour(colour, 0, 0);
}

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_CONSOLE_H_
