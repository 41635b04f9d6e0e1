// The ECMA-48 / xterm control sequences the console writes to a terminal.
#ifndef KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_
#define KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_

#include <string>

#include "base/cursor_sequences.h"

namespace kestrano {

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

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_TERMINAL_SEQUENCES_H_
