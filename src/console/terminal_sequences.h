// The ECMA-48 / xterm control sequences the console writes to a terminal.
#ifndef KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_
#define KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_

#include <string>

namespace kestrano {

inline constexpr char kHideCursor[] = "\x1b[?25l";
inline constexpr char kShowCursor[] = "\x1b[?25h";

// Select graphic rendition for a PC colour: the sixteen PC colours onto
// the sixteen ANSI colours by meaning (brown as yellow, light grey as
// white, 8 to 15 the bright colours), foreground 16 to 31 blinking, the
// background from its low three bits.
// Appended to `out`, or returned.
void AppendColourSequence(std::string& out, int foreground, int background);
std::string ColourSequence(int foreground, int background);

// The cursor to `row`, `column` (from 1).
void AppendMoveCursor(std::string& out, int row, int column);

// Blanks the whole screen in the colour in force; cursor to row 1, col 1.
std::string ClearSequence();

// Scrolls rows 1 to `bottom` up by one, leaving the rows below alone: sets
// the margins, scrolls and resets them, so the margins are never left set
// (resetting them moves the cursor: put it back afterwards).
void AppendScrollWindowUp(std::string& out, int bottom);

// A line end where the cursor's row is not known: the margins are set to
// rows 1 to `bottom` with the cursor saved and put back around them, so
// that the cursor moves down a row, or scrolls the window in its bottom
// row, and goes to column 1; the margins are reset the same way.  With
// `from_anywhere` the cursor may stand below the window (in the last row):
// it first goes up a row and then makes two line ends, which never writes
// over a row but may leave one blank.
void AppendLineEndInWindow(std::string& out, int bottom, bool from_anywhere);

// The cursor up `rows` rows, and to `column` in its row.
void AppendMoveUp(std::string& out, int rows);
void AppendMoveToColumn(std::string& out, int column);

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_
