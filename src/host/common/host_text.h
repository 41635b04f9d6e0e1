// Text that mixes the host's own text, UTF-8 (a Windows path, a system
// message), with the board's, code page 437 bytes (a DOS name joined onto
// a host path, a list-file name in a message), as UTF-16 for Win32: every
// valid UTF-8 sequence as the character it encodes, every other byte as
// its code page 437 glyph (bytes below 128 as themselves).  A board name
// whose bytes happen to form valid UTF-8 is read as UTF-8.
//
// UTF-16 from Win32 becomes UTF-8 the other way; a lone surrogate (a file
// name may hold one) is encoded as its own three bytes, which the first
// direction reads back, so every name survives the round trip.
#ifndef KESTRANO_HOST_COMMON_HOST_TEXT_H_
#define KESTRANO_HOST_COMMON_HOST_TEXT_H_

#include <string>
#include <string_view>

namespace kestrano {

std::u16string Utf16FromHostText(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// Host text as a message shows it: as Utf16FromHostText, with the
// characters a terminal acts on (0 to 31, 127 and 128 to 159) as \xNN of
// their bytes, as PrintableText shows board bytes.
std::u16string MessageUtf16(std::string_view text);

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_HOST_TEXT_H_
