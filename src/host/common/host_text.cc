/*
 * Converts mixed UTF-8 and code page 437 text to UTF-16, and UTF-16 back to UTF-8. Both
 * conversions to UTF-16 try Utf8SequenceAt at each position and fall back to a single byte when it
 * returns 0, so malformed input never stops them.
 */
#include "host/common/host_text.h"

#include <cstdint>

#include "base/code_page_437.h"
#include "base/printable_text.h"

namespace kestrano {
namespace {

// The code point of the UTF-8 sequence at `at`, and its length; 0 when no
// valid sequence starts there (overlong forms refused; surrogates taken).
size_t Utf8SequenceAt(std::string_view text, size_t at, uint32_t* code_point) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  size_t length;
  uint32_t value;
  // C0 and C1 could only begin overlong forms, and 80 to BF only continue a sequence, so none of
  // them is accepted as a lead byte.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    value = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    value = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    value = first & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop so that a sequence cut off by the end of the text is not read past it.
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
    return 0;
  *code_point = value;
  return length;
}

void AppendUtf16(uint32_t code_point, std::u16string& out) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
    return;
  }
  // For 0x1F600 the remainder is 0xF600, which gives the pair D83D DE00.
  code_point -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code_point >> 10));
  out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
}

}  // namespace

std::u16string Utf16FromHostText(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code_point = 0;
    if (size_t length = Utf8SequenceAt(text, at, &code_point)) {
      AppendUtf16(code_point, out);
      at += length;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(text[at]);
    out += static_cast<char16_t>(byte < 128 ? byte : Cp437CodePoint(byte));
    ++at;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // The index moves only through Utf16CodePointAt, which takes both halves of a pair at once.
  for (size_t at = 0; at < text.size();) AppendUtf8(Utf16CodePointAt(text, &at), out);
  return out;
}

std::u16string MessageUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code_point = 0;
    size_t length = Utf8SequenceAt(text, at, &code_point);
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (length == 0) length = 1;
    // Length 1 here means a byte outside any valid sequence, so a lone 9B is shown as its glyph,
    // while C2 9B encodes the control U+009B and is escaped as both its bytes.
    bool acts = length == 1 ? byte < 32 || byte == 127
                            : code_point >= 0x80 && code_point <= 0x9F;
    if (acts) {
      std::string escaped;
      for (size_t i = 0; i < length; ++i)
        AppendByteEscape(static_cast<unsigned char>(text[at + i]), escaped);
      out.append(escaped.begin(), escaped.end());
    } else if (length == 1) {
      out += static_cast<char16_t>(Cp437CodePoint(byte));
    } else {
      AppendUtf16(code_point, out);
    }
    at += length;
  }
  return out;
}

}  // namespace kestrano
