// What a board text may be where the program uses it: a list-file name
// that is a plain name in the area's directory, and board bytes in a
// message that no terminal acts on.
#include <gtest/gtest.h>

#include <string>

#include "base/printable_text.h"
#include "dos/plain_name.h"

namespace kestrano {
namespace {

TEST(PlainNameTest, OnlyAPlainNameInTheAreasDirectoryIsOne) {
  struct Case {
    std::string name;
    bool plain_on_linux;
    bool plain_on_windows;
  };
  const Case cases[] = {
      {"FILES.LST", true, true},
      {"NEW FILES.TXT", true, true},
      {"R&D.LST", true, true},
      {"-rf", true, true},
      {"...", true, false},
      {". .", true, false},
      {".hidden", true, true},
      {"NULL.TXT", true, true},
      {"COM0", true, true},
      {"COM10", true, true},
      {"CONSOLE", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"../../../x", false, false},
      {"/tmp/abs", false, false},
      {"..\\OTHER\\X.TXT", false, false},
      {"SUB\\", false, false},
      {"C:\\BBS\\KESTRANO.CFG", false, false},
      {"C:X.LST", false, false},
      {"X.LST:stream", false, false},
      // Windows devices, in any case, with or without an extension.
      {"NUL", true, false},
      {"nul.txt", true, false},
      {"NUL .LST", true, false},
      {"Con", true, false},
      {"PRN.LST", true, false},
      {"aux", true, false},
      {"COM1", true, false},
      {"com9.x.y", true, false},
      {"LPT1", true, false},
      {"lpt9.LST", true, false},
      {"COM\xfd", true, false},
      {"CONOUT$", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhyNotPlainName(c.name, false).empty(), c.plain_on_linux) << c.name;
    EXPECT_EQ(WhyNotPlainName(c.name, true).empty(), c.plain_on_windows) << c.name;
  }
  EXPECT_EQ(WhyNotPlainName("", false), "the list-file name is empty");
}

TEST(MessageTextTest, BoardBytesShowInTheLocalesCharacterSetControlsAsHex) {
  // ESC, BEL, DEL, the C1 range (0x9B is CSI, 0x9D OSC, 0x9C ST), then
  // code page 437 glyphs: 0xC4 is a box line, 0xE9 theta, 0xFF a no-break
  // space.
  const std::string board = "A\x1b]0;T\x07\x7f\x80\x9b\x9d\x9c\x9f\xa0\xc4\xe9\xff";
  EXPECT_EQ(BoardText(board, MessageCharset::kUtf8),
            "A\\x1B]0;T\\x07\\x7F\\x80\\x9B\\x9D\\x9C\\x9F\xc3\xa1\xe2\x94\x80"
            "\xce\x98\xc2\xa0");
  EXPECT_EQ(BoardText(board, MessageCharset::kAscii),
            "A\\x1B]0;T\\x07\\x7F\\x80\\x9B\\x9D\\x9C\\x9F\\xA0\\xC4\\xE9\\xFF");
  EXPECT_EQ(BoardText(board, MessageCharset::kCp437),
            "A\\x1B]0;T\\x07\\x7F\\x80\\x9B\\x9D\\x9C\\x9F\xa0\xc4\xe9\xff");
  // A board text made fit for a message stays as it is in the whole
  // message.
  for (MessageCharset charset :
       {MessageCharset::kUtf8, MessageCharset::kAscii, MessageCharset::kCp437}) {
    std::string shown = BoardText(board, charset);
    EXPECT_EQ(PrintableText(shown, charset), shown);
  }
}

TEST(MessageTextTest, HostTextKeepsWhatTheCharacterSetShows) {
  // A UTF-8 host path: whole characters stay under UTF-8; C1 controls in
  // UTF-8 form (U+009D), broken sequences, overlong forms and surrogates
  // do not.
  const std::string host =
      "/home/j\xc3\xbcrgen/\xc2\x9d" "2;T\xc2\x9c/\xe2\x94\x80/\xc3/\xc0\xaf/\xed\xa0\x80";
  EXPECT_EQ(PrintableText(host, MessageCharset::kUtf8),
            "/home/j\xc3\xbcrgen/\\xC2\\x9D" "2;T\\xC2\\x9C/\xe2\x94\x80/\\xC3/"
            "\\xC0\\xAF/\\xED\\xA0\\x80");
  EXPECT_EQ(PrintableText("/home/j\xc3\xbcrgen\x1b", MessageCharset::kAscii),
            "/home/j\\xC3\\xBCrgen\\x1B");
  EXPECT_EQ(PrintableText("x\x9dy\xc4", MessageCharset::kCp437), "x\\x9Dy\xc4");
}

}  // namespace
}  // namespace kestrano
