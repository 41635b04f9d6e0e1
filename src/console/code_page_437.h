// The PC's character set, code page 437, as Unicode: what each byte looks
// like on the screen.
#ifndef KESTRANO_CONSOLE_CODE_PAGE_437_H_
#define KESTRANO_CONSOLE_CODE_PAGE_437_H_

#include <cstdint>
#include <string>

namespace kestrano {

// The glyph of `byte` in UTF-8.  Control bytes have their picture glyphs
// (1 is U+263A, 27 is U+2190); byte 0 shows as a blank and byte 255 as a
// no-break space, both empty cells as on the PC.
const std::string& Cp437Glyph(unsigned char byte);

// The Unicode code point of that glyph.
uint32_t Cp437CodePoint(unsigned char byte);

// Appends the UTF-8 form of a code point below U+10000.
void AppendUtf8(uint32_t code_point, std::string& out);

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_CODE_PAGE_437_H_
