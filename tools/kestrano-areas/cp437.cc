#include "kestrano-areas/cp437.h"

#include <cstdio>

#include "console/code_page_437.h"

namespace kestrano {
namespace {

bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

}  // namespace

uint32_t BoardCharacter(unsigned char byte) {
  // Below 128 the byte itself, not the screen's picture glyph of a control
  // byte, so that the mapping matches the cp437 codecs of other tools.
  return byte < 128 ? byte : Cp437CodePoint(byte);
}

std::string TerminalText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsControl(byte)) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      AppendUtf8(BoardCharacter(byte), out);
    }
  }
  return out;
}

size_t TerminalWidth(std::string_view bytes) {
  size_t width = 0;
  for (char c : bytes) width += IsControl(static_cast<unsigned char>(c)) ? 4 : 1;
  return width;
}

}  // namespace kestrano
