// Host paths on Windows hold both UTF-8 (what Windows gave) and code page
// 437 bytes (DOS names from the board): each reaches Win32 as the character
// it stands for, and what Win32 gives comes back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "host/common/host_text.h"

namespace kestrano {
namespace {

TEST(HostTextTest, MixedTextAsUtf16) {
  const struct {
    const char* what;
    std::string text;
    std::u16string utf16;
  } cases[] = {
      {"ASCII", "C:/BBS/FILES", u"C:/BBS/FILES"},
      {"a Windows folder", "C:/users/\xC5\x81ukasz", u"C:/users/\u0141ukasz"},
      {"a CJK folder", "C:/\xE6\x9D\xB1\xE4\xBA\xAC", u"C:/\u6771\u4EAC"},
      {"beyond U+FFFF", "\xF0\x9F\x93\x81", u"\U0001F4C1"},
      {"a DOS name in code page 437", "C:/users/\xC5\x81ukasz/\x8EPFEL", u"C:/users/\u0141ukasz/\u00C4PFEL"},
      {"a lone continuation byte and a cut sequence", "\x9B" "A\xE6\x9D", u"\u00A2A\u00B5\u00A5"},
      {"an overlong form is no UTF-8", "\xC0\xAF", u"\u2514\u00BB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf16FromHostText(c.text), c.utf16);
  }
}

TEST(HostTextTest, Utf16BackToUtf8RoundTrips) {
  for (std::u16string text : {std::u16string(u"C:\\users\\\u0141ukasz"), std::u16string(u"\u6771\u4EAC"),
                              std::u16string(u"\U0001F4C1"), std::u16string(u"a\xD800z")}) {
    EXPECT_EQ(Utf16FromHostText(Utf8FromUtf16(text)), text);
  }
  EXPECT_EQ(Utf8FromUtf16(u"\u0141"), "\xC5\x81");
}

TEST(HostTextTest, MessagesShowWhatATerminalWouldActOnAsEscapes) {
  EXPECT_EQ(MessageUtf16("C:\\\xC5\x81ukasz\x1b]0;x\x07 \x8E"),
            u"C:\\\u0141ukasz\\x1B]0;x\\x07 \u00C4");
  // U+009B, the one-character CSI, from valid UTF-8.
  EXPECT_EQ(MessageUtf16("a\xC2\x9B" "b"), u"a\\xC2\\x9Bb");
}

}  // namespace
}  // namespace kestrano
