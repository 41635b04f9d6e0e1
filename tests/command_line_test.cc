// The command-line text and its words.
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrano {
namespace {

TEST(CommandLineTextTest, FromTheCommandTail) {
  struct Case {
    std::string tail;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"     ", ""},
      {"\t", "\t"},
      {"  \t 5", "\t 5"},
      {"3 7", "3 7"},
      {"3 7   ", "3 7   "},  // blanks at the end stay
      {"  all", "ALL"},
      {"abcxyz", "ABCXYZ"},
      // Only a to z change: the bytes around them and above 127 do not.
      {"@[`{\xe4\xc4\xff", "@[`{\xe4\xc4\xff"},
      {"aZ1\x01\n", "AZ1\x01\n"},
      // The text ends before the first CR or NUL.
      {"5\r7", "5"},
      {"5 7\r", "5 7"},
      {"  \r5", ""},
      {std::string("5\0"
                   "7",
                   3),
       "5"},
      {std::string(" \0"
                   "5",
                   3),
       ""},
      {std::string("5\n7\r\0", 5), "5\n7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandLineText(c.tail), c.text)
        << testing::PrintToString(c.tail);
}

TEST(CommandLineTextTest, AtMost126Bytes) {
  EXPECT_EQ(CommandLineText(std::string(126, 'x')), std::string(126, 'X'));
  EXPECT_EQ(CommandLineText(std::string(200, 'x')), std::string(126, 'X'));
  // The tail is cut first; leading blanks then come off what is left.
  EXPECT_EQ(CommandLineText(std::string(10, ' ') + std::string(200, 'x')),
            std::string(116, 'X'));
}

TEST(SplitWordsTest, Words) {
  struct Case {
    std::string text;
    size_t wanted;
    std::vector<std::string> words;  // the first ones; the rest are empty
  };
  const Case cases[] = {
      {"", 2, {}},
      {"\t", 2, {}},
      {"   \t  ", 2, {}},
      {"5", 2, {"5"}},
      {"3 7", 2, {"3", "7"}},
      {"3\t7", 2, {"3", "7"}},
      {" \t 3 \t\t 7 \t ", 2, {"3", "7"}},
      {"3 7 9", 2, {"3", "7"}},
      {"ALL 7", 2, {"ALL", "7"}},
      {"3 7", 1, {"3"}},
      {"3 7", 0, {}},
      {"a b c d", 3, {"a", "b", "c"}},
      // Only blanks and tabs separate.
      {"5\n6 7\r8", 2, {"5\n6", "7\r8"}},
      {"5,6;7", 2, {"5,6;7"}},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
       15,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
        "14", "15"}},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
       40,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
        "14", "15"}},
  };
  for (const Case& c : cases) {
    ArgWords expected;
    for (size_t i = 0; i < c.words.size(); ++i) expected[i] = c.words[i];
    EXPECT_EQ(SplitWords(c.text, c.wanted), expected)
        << testing::PrintToString(c.text) << " wanted " << c.wanted;
  }
}

}  // namespace
}  // namespace kestrano
