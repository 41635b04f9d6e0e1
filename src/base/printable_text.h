// Texts in the program's own messages on standard error.  A message goes
// out as bytes, so nothing in it may act on a terminal: every C0 and C1
// control (bytes 0 to 31, 127, 128 to 159) and every byte the message's
// character set cannot show is written as \xNN.
//
// Two kinds of text meet in a message.  Board texts (paths, names and
// commands from the area database and KESTRANO.CFG) are code page 437
// bytes: BoardText shows them in the message's character set, as the
// console shows them.  The rest (the program's own words, host paths, the
// system's reasons) is the host's text: PrintableText, which Report applies
// to the whole message, keeps what the character set shows as it is.
#ifndef KESTRANO_BASE_PRINTABLE_TEXT_H_
#define KESTRANO_BASE_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace kestrano {

// The character set messages are written in.
enum class MessageCharset {
  kAscii,   // bytes 32 to 126 only (the C locale, or any other one)
  kUtf8,    // a UTF-8 locale
  kCp437,   // the bytes of code page 437 (a Windows console shows them)
};

// The character set of the locale that the environment names (LC_ALL,
// else LC_CTYPE, else LANG): UTF-8 when its name says so, else ASCII.
MessageCharset LocaleCharset();

// The character set of this process's messages: LocaleCharset() unless a
// platform has set another.
MessageCharset MessageCharsetInUse();
void SetMessageCharset(MessageCharset charset);

// A board text for a message: controls as \xNN; bytes 160 to 255 as their
// code page 437 glyphs in UTF-8, as themselves in code page 437, as \xNN
// in ASCII.
std::string BoardText(std::string_view text, MessageCharset charset);
std::string BoardText(std::string_view text);

// A whole message: the bytes the character set shows as they are (in
// UTF-8, whole UTF-8 characters other than the C1 controls), all others
// as \xNN.
std::string PrintableText(std::string_view text, MessageCharset charset);
std::string PrintableText(std::string_view text);

// Appends `byte` as \xNN (two upper-case hex digits).
void AppendByteEscape(unsigned char byte, std::string& out);

}  // namespace kestrano

#endif  // KESTRANO_BASE_PRINTABLE_TEXT_H_
