#include "console/terminal_sequences.h"

#include <charconv>

namespace kestrano {
namespace {

// The ANSI colour offset (30 + offset, 40 + offset) of each PC colour
// 0 to 7: the PC has red and blue the other way round.
constexpr int kAnsiOffset[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int number) {
  char digits[16];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, end.ptr);
}

}  // namespace

void AppendColourSequence(std::string& out, int foreground, int background) {
  int colour = foreground & 15;
  out += "\x1b[0;";
  AppendNumber(out, (colour < 8 ? 30 : 90) + kAnsiOffset[colour & 7]);
  out += ';';
  AppendNumber(out, 40 + kAnsiOffset[background & 7]);
  if (foreground >= 16) out += ";5";
  out += 'm';
}

std::string ColourSequence(int foreground, int background) {
  std::string sequence;
  AppendColourSequence(sequence, foreground, background);
  return sequence;
}

void AppendMoveCursor(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

std::string ClearSequence() { return "\x1b[H\x1b[2J"; }

void AppendScrollWindowUp(std::string& out, int bottom) {
  // A window of one row has no margins to set (the top margin must lie
  // above the bottom one): blanking the row is its scroll.
  if (bottom <= 1) {
    out += "\x1b[1;1H\x1b[2K";
    return;
  }
  // An index (ESC D) in the bottom margin's row scrolls the rows between
  // the margins.
  out += "\x1b[1;";
  AppendNumber(out, bottom);
  out += 'r';
  AppendMoveCursor(out, bottom, 1);
  out += "\x1b" "D\x1b[r";
}

void AppendLineEndInWindow(std::string& out, int bottom, bool from_anywhere) {
  out += "\x1b" "7\x1b[1;";
  AppendNumber(out, bottom);
  out += "r\x1b" "8";
  if (from_anywhere) out += "\x1b[A\x1b" "D";
  out += "\x1b" "D\r\x1b" "7\x1b[r\x1b" "8";
}

void AppendMoveUp(std::string& out, int rows) {
  out += "\x1b[";
  AppendNumber(out, rows);
  out += 'A';
}

void AppendMoveToColumn(std::string& out, int column) {
  out += "\x1b[";
  AppendNumber(out, column);
  out += 'G';
}

}  // namespace kestrano
