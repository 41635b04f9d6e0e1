#include "platform/printable_text.h"

namespace kestrano {

void AppendByteEscape(unsigned char byte, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || byte == 155) {
      AppendByteEscape(byte, out);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kestrano
