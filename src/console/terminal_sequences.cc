#include "console/terminal_sequences.h"

namespace kestrano {
namespace {

// The ANSI colour offset (30 + offset, 40 + offset) of each PC colour
// 0 to 7: the PC has red and blue the other way round.
constexpr int kAnsiOffset[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string ColourSequence(int foreground, int background) {
  int colour = foreground & 15;
  int ink = (colour < 8 ? 30 : 90) + kAnsiOffset[colour & 7];
  int paper = 40 + kAnsiOffset[background & 7];
  std::string sequence = "\x1b[0;" + std::to_string(ink) + ";" +
                         std::to_string(paper);
  if (foreground >= 16) sequence += ";5";
  return sequence + "m";
}

std::string MoveCursor(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ClearSequence() { return "\x1b[H\x1b[2J"; }

std::string ScrollWindowUp(int bottom) {
  // A window of one row has no margins to set (the top margin must lie
  // above the bottom one): blanking the row is its scroll.
  if (bottom <= 1) return "\x1b[1;1H\x1b[2K";
  // An index (ESC D) in the bottom margin's row scrolls the rows between
  // the margins.
  return "\x1b[1;" + std::to_string(bottom) + "r" + MoveCursor(bottom, 1) +
         "\x1b" "D\x1b[r";
}

}  // namespace kestrano
