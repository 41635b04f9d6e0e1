// The hints beside a first word that is no number and a range in one word.
#include <gtest/gtest.h>

#include <string>

#include "run/command_line.h"
#include "run/numeric_value.h"
#include "run/word_hints.h"

namespace kestrano {
namespace {

ArgWords Words(const std::string& text) { return SplitWords(text, 2); }

// A word begins with a number exactly when its value is not 0 for want of
// one: the words that read as 0 here are the ones that hold no number.
TEST(WordHintsTest, ANumberIsWhatNumericValueReadsAsOne) {
  struct Case {
    const char* word;
    bool number;
  } cases[] = {
      {"5", true},      {"0", true},      {"-3", true},   {"+7", true},
      {".5", true},     {"- 7", true},    {"12ABC", true}, {"&H10", true},
      {"&HFFFF", true}, {"&O17", true},   {"&17", true},  {"&-7", true},
      {"HELP", false},  {"-H", false},    {"/?", false},  {"", false},
      {"&H", false},    {"&9", false},    {"-", false},   {".", false},
      {"ALLX", false},  {"--HELP", false},
      // A carriage return may stand inside a number, never before it.
      {"+\r5", true},   {"\r5", false},   {"\r.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(BeginsWithNumber(c.word), c.number);
    if (!c.number) {
      EXPECT_EQ(NumericValue(c.word), 0.0);
    }
  }
  EXPECT_EQ(NotANumberHint(Words("5")), std::nullopt);
  EXPECT_EQ(NotANumberHint(Words("-H")),
            "\"-H\" is not a number (areas are numbered from 1); kestrano"
            " --help shows how to use it");
  EXPECT_EQ(NotANumberHint(Words("\t")),
            "the command line holds no word (areas are numbered from 1);"
            " kestrano --help shows how to use it");
}

TEST(WordHintsTest, ARangeInOneWordIsNamed) {
  struct Case {
    const char* text;
    const char* hint;  // nullptr: none
  } cases[] = {
      {"5-12", "\"5-12\" reads as area 5 alone; a range is written as two"
               " numbers: kestrano 5 12"},
      {"5,12", "\"5,12\" reads as area 5 alone; a range is written as two"
               " numbers: kestrano 5 12"},
      {"5..12", "\"5..12\" reads as area 5 alone; a range is written as two"
                " numbers: kestrano 5 12"},
      {"5-12 7", nullptr}, {"5", nullptr},    {"5-", nullptr},
      {"-5", nullptr},     {"5.12", nullptr}, {"5-1A", nullptr},
      {"5--12", nullptr},  {"A-12", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<std::string> hint = RangeSlipHint(Words(c.text));
    if (c.hint == nullptr)
      EXPECT_EQ(hint, std::nullopt);
    else
      EXPECT_EQ(hint, std::string(c.hint));
  }
}

}  // namespace
}  // namespace kestrano
