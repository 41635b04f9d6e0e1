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

// The length of the UTF-8 sequence at `at`, or 0 when none starts there
// (or it is a C1 control, which a terminal would act on).
static size_t Utf8Length(std::string_view bytes, size_t at) {
  unsigned char lead = static_cast<unsigned char>(bytes[at]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2
                : lead >= 0xe0 && lead < 0xf0 ? 3
                : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  if (lead == 0xc2 && static_cast<unsigned char>(bytes[at + 1]) < 0xa0) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(bytes[at + i]) & 0xc0) != 0x80) return 0;
  return length;
}

std::string HostText(std::string_view bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[at]);
    size_t length = IsControl(byte) ? 0 : Utf8Length(bytes, at);
    if (length == 0) {
      AppendByteEscape(byte, out);
      ++at;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

size_t Columns(std::string_view utf8) {
  size_t columns = 0;
  for (char c : utf8) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return columns;
}

}  // namespace kestrano
