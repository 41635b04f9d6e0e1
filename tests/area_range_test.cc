// FirstArea and LastArea from the command-line words.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/failure.h"
#include "run/area_database.h"
#include "run/area_range.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

constexpr char kPath[] = "C:\\BBS\\MWORK\\FAREA.DAT";

struct Range {
  int first;
  int last;
  bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Range& range) {
  return out << range.first << ".." << range.last;
}

// The range of the words, with a database of `length` bytes; nullopt when
// the computation fails.
std::optional<Range> RangeOf(const std::string& word1, const std::string& word2,
                             size_t length = 2560,
                             bool length_unknown = false) {
  MemoryPlatform platform;
  platform.File(kPath) = std::string(length, 'x');
  if (length_unknown) platform.File(kPath).MakeUnreadable();
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  ArgWords words;
  words[0] = word1;
  words[1] = word2;
  words[2] = "9";  // a third word is never looked at
  try {
    AreaRange range = ComputeAreaRange(words, database);
    return Range{range.first, range.last};
  } catch (const Failure&) {
    return std::nullopt;
  }
}

TEST(AreaRangeTest, Ranges) {
  struct Case {
    std::string word1, word2;
    std::optional<Range> range;  // nullopt: fails
  };
  // The database holds 5 records.
  const Case cases[] = {
      {"5", "", Range{5, 5}},
      {"3", "7", Range{3, 7}},
      {"7", "3", Range{7, 3}},  // empty
      {"", "", Range{0, 0}},
      {"ABC", "", Range{0, 0}},
      {"0", "5", Range{0, 5}},
      {"-3", "4", Range{-3, 4}},
      {"5", "ABC", Range{5, 0}},  // word 2 is not empty: its value counts
      {"5", "ALL", Range{5, 0}},  // ALL only counts as word 1
      {"ALLX", "", Range{0, 0}},
      {"AL", "", Range{0, 0}},
      {"ALL%", "", Range{0, 0}},
      {"&HFFFF", "", Range{-1, -1}},
      {"2.5", "3.5", Range{2, 4}},
      {"32767", "", Range{32767, 32767}},
      {"-32768", "32767", Range{-32768, 32767}},
      // A word that does not make an area number stops it, word 2 even
      // when word 1 is ALL.
      {"40000", "", std::nullopt},
      {"40000", "5", std::nullopt},
      {"5", "40000", std::nullopt},
      {"ALL", "40000", std::nullopt},
      {"ALL", "1E400", std::nullopt},
      {"ALL", "1.23456@", std::nullopt},
      {"ALL", "&H100000000", std::nullopt},
      {"32767.5", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RangeOf(c.word1, c.word2), c.range)
        << "\"" << c.word1 << "\" \"" << c.word2 << "\"";
  // ALL, in any case, is every area, whatever area number word 2 makes,
  // and with no word 2.
  for (const char* all : {"ALL", "all", "All", "aLl"})
    for (const char* word2 : {"", "7", "ABC", "-40"})
      EXPECT_EQ(RangeOf(all, word2), (Range{1, 5})) << all << " " << word2;
}

TEST(AreaRangeTest, AllTakesTheRecordCount) {
  EXPECT_EQ(RangeOf("ALL", "", 0), (Range{1, 0}));
  EXPECT_EQ(RangeOf("ALL", "", 511), (Range{1, 0}));
  EXPECT_EQ(RangeOf("ALL", "", 1000), (Range{1, 1}));
  EXPECT_EQ(RangeOf("ALL", "", 40000 * 512), (Range{1, 32767}));
}

// Only ALL asks the database for its length.
TEST(AreaRangeTest, RecordCountOnlyForAll) {
  EXPECT_EQ(RangeOf("3", "7", 2560, true), (Range{3, 7}));
  EXPECT_EQ(RangeOf("ALLX", "", 2560, true), (Range{0, 0}));
  EXPECT_EQ(RangeOf("ALL", "", 2560, true), std::nullopt);
}

}  // namespace
}  // namespace kestrano
