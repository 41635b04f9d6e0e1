// Board texts in the program's own messages.  A message goes to standard
// error as raw bytes, so a byte that a terminal would act on is shown as
// \xNN instead: 0 to 31, 127 and 155 (the one-byte CSI of some terminals).
#ifndef KESTRANO_PLATFORM_PRINTABLE_TEXT_H_
#define KESTRANO_PLATFORM_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace kestrano {

std::string PrintableText(std::string_view text);

// Appends `byte` as \xNN (two upper-case hex digits).
void AppendByteEscape(unsigned char byte, std::string& out);

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_PRINTABLE_TEXT_H_
