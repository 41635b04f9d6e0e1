// The command tail taken from a Windows command line or from words given
// one by one, and code page 437 both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "dos/command_tail.h"

namespace kestrano {
namespace {

TEST(CommandTailTest, TheTextAfterTheProgramsNameAsDosGaveIt) {
  const struct {
    std::u16string command_line;
    std::string tail;
  } cases[] = {
      {u"kestrano.exe 3 5", " 3 5"},
      {u"kestrano", ""},
      {u"kestrano\t3", "\t3"},
      {u"kestrano   ALL  ", "   ALL  "},
      {u"\"C:\\Program Files\\Kestrano\\kestrano.exe\" ALL", " ALL"},
      {u"\"C:\\a b\\kestrano.exe\"3", "3"},
      {u"\"C:\\a b\\kestrano.exe", ""},
      // A quote after the name's first character is part of the name.
      {u"k\"a b\"c d", " b\"c d"},
      {u"kestrano \"a b\" ^&%PATH%", " \"a b\" ^&%PATH%"},
      // Code page 437: é is 130, ░ 176, ÿ 152, no-break space 255.
      {u"kestrano \u00e9\u2591\u00ff\u00a0", " \x82\xb0\x98\xff"},
      // Nothing in code page 437: a picture glyph of the screen, a
      // character beyond U+FFFF, a lone surrogate.
      {u"kestrano \u263a\U0001F600\xd800.", " ???."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(CommandTailOf(c.command_line), c.tail);
  }
}

TEST(CommandTailTest, CutAt126Bytes) {
  std::u16string line = u"kestrano " + std::u16string(200, u'7');
  std::string tail = CommandTailOf(line);
  EXPECT_EQ(tail, " " + std::string(125, '7'));
  // Counted in bytes of code page 437, one for each character.
  EXPECT_EQ(CommandTailOf(u"k " + std::u16string(125, u'\u2591') + u"x"),
            " " + std::string(125, '\xb0'));
}

TEST(CommandTailTest, WordsJoinedWithOneBlankAndCutAt126Bytes) {
  const std::string long_word(200, '7');
  const std::string word_of_125(125, '5');
  const struct {
    std::vector<const char*> argv;
    std::string tail;
  } cases[] = {
      {{"kestrano"}, ""},
      {{"kestrano", "3", "5"}, "3 5"},
      {{"kestrano", "", "ALL"}, " ALL"},
      {{"kestrano", "a b", "\t"}, "a b \t"},
      {{"kestrano", long_word.c_str(), "x"}, std::string(126, '7')},
      // The blank before a word counts; a word past the limit is cut.
      {{"kestrano", word_of_125.c_str(), "xy", "z"}, word_of_125 + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(CommandTailOfWords(static_cast<int>(c.argv.size()), c.argv.data()),
              c.tail);
  }
}

TEST(CodePage437Test, EveryByteThereAndBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  std::u16string text = Utf16FromCp437(all);
  ASSERT_EQ(text.size(), 256u);
  EXPECT_EQ(text[9], u'\t');        // control bytes stay themselves
  EXPECT_EQ(text[0x80], u'\u00c7');  // Ç
  EXPECT_EQ(text[0xdb], u'\u2588');  // █
  EXPECT_EQ(Cp437FromUtf16(text), all);
}

}  // namespace
}  // namespace kestrano
