#include "base/printable_text.h"

#include <cstdlib>

#include "base/ascii.h"
#include "base/code_page_437.h"

namespace kestrano {
namespace {

bool charset_set = false;
MessageCharset charset_in_use = MessageCharset::kAscii;

// C0 and C1 controls, and DEL.
bool IsControl(unsigned char byte) {
  return byte < 32 || (byte >= 127 && byte < 160);
}

// The length of the whole UTF-8 character at `at`, or 0 when none starts
// there or it is a C1 control (U+0080 to U+009F).
size_t Utf8Length(std::string_view bytes, size_t at) {
  unsigned char lead = static_cast<unsigned char>(bytes[at]);
  size_t length = lead >= 0xc2 && lead < 0xe0   ? 2
                  : lead >= 0xe0 && lead < 0xf0 ? 3
                  : lead >= 0xf0 && lead < 0xf5 ? 4
                                                : 0;
  if (length == 0 || at + length > bytes.size()) return 0;
  auto next = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  if (lead == 0xc2 && next(1) < 0xa0) return 0;
  // No overlong form, no surrogate, nothing beyond U+10FFFF.
  if ((lead == 0xe0 && next(1) < 0xa0) || (lead == 0xed && next(1) >= 0xa0) ||
      (lead == 0xf0 && next(1) < 0x90) || (lead == 0xf4 && next(1) >= 0x90))
    return 0;
  for (size_t i = 1; i < length; ++i)
    if ((next(i) & 0xc0) != 0x80) return 0;
  return length;
}

// The length of the run of bytes 32 to 126 at `at`, which every character
// set shows as they are.
size_t PlainRun(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= 32 && text[end] < 127) ++end;
  return end - at;
}

}  // namespace

MessageCharset LocaleCharset() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && name[0] != '\0') break;
    name = nullptr;
  }
  if (name == nullptr) return MessageCharset::kAscii;
  std::string upper = AsciiUpperCase(name);
  return upper.find("UTF-8") != std::string::npos ||
                 upper.find("UTF8") != std::string::npos
             ? MessageCharset::kUtf8
             : MessageCharset::kAscii;
}

MessageCharset MessageCharsetInUse() {
  if (!charset_set) SetMessageCharset(LocaleCharset());
  return charset_in_use;
}

void SetMessageCharset(MessageCharset charset) {
  charset_in_use = charset;
  charset_set = true;
}

void AppendByteEscape(unsigned char byte, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

std::string BoardText(std::string_view text, MessageCharset charset) {
  // Most texts are plain ASCII, taken whole.
  size_t plain = PlainRun(text, 0);
  if (plain == text.size()) return std::string(text);
  std::string out(text.substr(0, plain));
  out.reserve(text.size());
  for (char c : text.substr(plain)) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsControl(byte) || (byte >= 128 && charset == MessageCharset::kAscii)) {
      AppendByteEscape(byte, out);
    } else if (byte >= 128 && charset == MessageCharset::kUtf8) {
      AppendUtf8(Cp437CodePoint(byte), out);
    } else {
      out += c;
    }
  }
  return out;
}

std::string BoardText(std::string_view text) {
  return BoardText(text, MessageCharsetInUse());
}

std::string PrintableText(std::string_view text, MessageCharset charset) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // A run of plain ASCII goes over at once.
    if (size_t plain = PlainRun(text, at); plain != 0) {
      out.append(text, at, plain);
      at += plain;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    if (!IsControl(byte)) {  // bytes 160 to 255
      if (charset == MessageCharset::kUtf8)
        length = Utf8Length(text, at);
      else if (charset == MessageCharset::kCp437)
        length = 1;
    }
    if (length == 0) {
      AppendByteEscape(byte, out);
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string PrintableText(std::string_view text) {
  return PrintableText(text, MessageCharsetInUse());
}

}  // namespace kestrano
