// The console when standard output is a terminal: the PC text screen drawn
// with ECMA-48 / xterm control sequences.  The console keeps its own model
// of the screen's size and the cursor, which it takes over from the
// terminal at start and after every command.
#ifndef KESTRANO_CONSOLE_TERMINAL_CONSOLE_H_
#define KESTRANO_CONSOLE_TERMINAL_CONSOLE_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/screen_console.h"
#include "platform/platform.h"

namespace kestrano {

// When standard error shows on the same terminal, the program's messages
// are written through the console as well, inside its scrolling window.
class TerminalConsole : public ScreenConsole, public MessageSink {
 public:
  // Without `colour` no colour sequence is ever written.
  TerminalConsole(Platform& platform, bool colour);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void SetColour(int foreground, int background, int border) override;
  void ClearScreen() override;
  // Shows the cursor for the command.  The position a command leaves is
  // taken over before the console's next output, or before the next
  // program starts, whichever comes first: so a program's output never
  // starts in the last row either.
  void CommandStarting(bool starts_program) override;
  void CommandEnded() override;
  // A message line at the cursor, wrapped by the screen rule, then a line
  // end; its bytes (printable, or UTF-8 from the host) go out as they are.
  void ShowMessage(std::string_view line) override;

 protected:
  void BeginOutput() override;
  void EndOutput() override { Flush(); }
  void Beep() override { out_ += '\a'; }
  void Show(unsigned char byte) override;
  void Scroll() override;
  void Clear() override;
  void MoveTo(int row, int column) override;
  // A line end; where the row is not known, one that keeps to the window
  // from wherever the cursor is.
  void LineEnd() override;

 private:
  enum class TakeOver { kNone, kAtStart, kAfterCommand };

  void HideCursor();
  void ReadSize();
  // Takes over the cursor the terminal shows.  `before_program`: a
  // program is about to start, and the take-over waits for the console's
  // next output when the cursor cannot be asked now.
  void TakeOverCursor(bool before_program);
  // Makes the terminal's rendition the current colour.
  void UsePen();
  void Flush();

  Platform& platform_;
  const bool colour_;
  int foreground_ = 7;
  int background_ = 0;
  bool pen_set_ = false;  // the terminal draws in the current colour
  bool cursor_hidden_ = false;
  TakeOver take_over_ = TakeOver::kAtStart;
  // What the commands of this run were seen to do with the cursor, for
  // when it cannot be asked: unknown, left it where the console had it,
  // or moved it.
  enum class CommandsSeen { kNone, kLeftCursor, kMovedCursor };
  CommandsSeen commands_seen_ = CommandsSeen::kNone;
  bool program_ran_ = false;  // since the last take-over
  // Whether the console knows the cursor's row; when not (it could not be
  // asked), only its column, and the row is taken to be the window's
  // bottom.
  bool row_known_ = true;
  // The size the terminal told when it was last read (nullopt: nothing).
  std::optional<ScreenSize> told_size_;
  std::string out_;  // handed to the platform at the end of each operation
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_TERMINAL_CONSOLE_H_
