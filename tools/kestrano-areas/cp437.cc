#include "kestrano-areas/cp437.h"

#include "base/code_page_437.h"
#include "base/printable_text.h"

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
      AppendByteEscape(byte, out);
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

// kestrano's own messages show host text this way: UTF-8 that is UTF-8 to
// the letter, every other byte and every control as \xNN.
std::string HostText(std::string_view bytes) {
  return PrintableText(bytes, MessageCharset::kUtf8);
}

size_t Columns(std::string_view utf8) {
  size_t columns = 0;
  for (char c : utf8) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return columns;
}

}  // namespace kestrano
