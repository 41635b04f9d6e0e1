// The PC's character set, code page 437, as Unicode: what each byte looks
// like on the screen.
#ifndef KESTRANO_BASE_CODE_PAGE_437_H_
#define KESTRANO_BASE_CODE_PAGE_437_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

// The glyph of `byte` in UTF-8.  Control bytes have their picture glyphs
// (1 is U+263A, 27 is U+2190); byte 0 shows as a blank and byte 255 as a
// no-break space, both empty cells as on the PC.
const std::string& Cp437Glyph(unsigned char byte);

// The Unicode code point of that glyph.
uint32_t Cp437CodePoint(unsigned char byte);

// The byte whose glyph is `code_point`: below 128 the byte of that value
// (ASCII, the control characters as themselves), else the byte 128 to 255
// with that glyph; nullopt when code page 437 has none.
std::optional<unsigned char> Cp437ByteOf(uint32_t code_point);

// DOS text as UTF-16 through the glyph table, bytes below 128 as
// themselves; and back, '?' for what code page 437 cannot hold (a
// character beyond U+FFFF, a lone surrogate among them).
std::u16string Utf16FromCp437(std::string_view bytes);
std::string Cp437FromUtf16(std::u16string_view text);

// Appends the UTF-8 form of a code point (a lone surrogate as its own
// three bytes).
void AppendUtf8(uint32_t code_point, std::string& out);

// The character of UTF-16 `text` at `*at`, moving `*at` past it: a
// surrogate pair as the code point it encodes, any other unit (a lone
// surrogate too) as itself.
uint32_t Utf16CodePointAt(std::u16string_view text, size_t* at);

}  // namespace kestrano

#endif  // KESTRANO_BASE_CODE_PAGE_437_H_
