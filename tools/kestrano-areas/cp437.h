// Board texts are bytes in code page 437, the PC's own.  For showing them
// on a Linux terminal or in JSON, each byte stands for one Unicode
// character: bytes 0 to 127 for the same code points, bytes 128 to 255 for
// the characters of their code page 437 glyphs (128 is U+00C7 "Ç", 205 is
// U+2550 "═").  The mapping is one to one, so the bytes can be had back
// (Python: text.encode("cp437")).
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_CP437_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrano {

// The Unicode code point a byte stands for.
uint32_t BoardCharacter(unsigned char byte);

// A text for the terminal: each byte as the UTF-8 of its character, except
// the control bytes 0 to 31 and 127, which would act on the terminal and are
// shown as \xNN instead.
std::string TerminalText(std::string_view bytes);

// How many terminal columns TerminalText(bytes) takes.
size_t TerminalWidth(std::string_view bytes);

// A host path for the terminal: UTF-8 as it stands, control bytes and
// bytes that are no UTF-8 (an overlong form, a surrogate half) as \xNN.
std::string HostText(std::string_view bytes);

// How many terminal columns a UTF-8 text takes (one per character).
size_t Columns(std::string_view utf8);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_CP437_H_
