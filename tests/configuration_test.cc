// Reading the four settings from KESTRANO.CFG.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "base/failure.h"
#include "run/configuration.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

// The settings read from a KESTRANO.CFG holding `contents`, or nullopt
// when the read fails.
std::optional<Configuration> Read(const std::string& contents) {
  MemoryPlatform platform;
  platform.File("KESTRANO.CFG") = contents;
  try {
    return ReadConfiguration(platform);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

void ExpectSettings(const std::string& contents, const std::string& root,
                    const std::string& purge, const std::string& first,
                    const std::string& second) {
  std::optional<Configuration> read = Read(contents);
  ASSERT_TRUE(read) << testing::PrintToString(contents);
  EXPECT_EQ(read->board_root, root);
  EXPECT_EQ(read->purge_backups, purge);
  EXPECT_EQ(read->first_command, first);
  EXPECT_EQ(read->second_command, second);
}

TEST(ConfigurationTest, FourLines) {
  ExpectSettings("C:\\BBS\r\nY\r\nMAKELIST\r\nSORTLIST\r\n", "C:\\BBS", "Y",
                 "MAKELIST", "SORTLIST");
  // The fourth line may end at the end of the file.
  ExpectSettings("C:\\BBS\r\nY\r\nMAKELIST\r\nSORTLIST", "C:\\BBS", "Y",
                 "MAKELIST", "SORTLIST");
  // An empty fourth line.
  ExpectSettings("C:\\BBS\r\nY\r\nMAKELIST\r\n\r\n", "C:\\BBS", "Y", "MAKELIST",
                 "");
  // Blanks and case stay as written.
  ExpectSettings(" c:\\bbs \r\n y\r\n\tmake list \r\nsort\t\r\n", " c:\\bbs ",
                 " y", "\tmake list ", "sort\t");
  // CR alone ends lines too.
  ExpectSettings("C:\\BBS\rN\rA\rB\r", "C:\\BBS", "N", "A", "B");
  // A Ctrl-Z in the middle of line 4 ends it there.
  ExpectSettings("C:\\BBS\r\nY\r\nA\r\nSORT\x1aLIST\r\n", "C:\\BBS", "Y", "A",
                 "SORT");
  // What follows line 4 is never looked at.
  ExpectSettings(
      "R\r\nY\r\nA\r\nB\r\n" + std::string(100000, 'z') + "\x1a\r\n\0", "R",
      "Y", "A", "B");
}

TEST(ConfigurationTest, FewerThanFourLinesFail) {
  const std::string cases[] = {
      "",
      "\x1a",
      "C:\\BBS\r\n",
      "C:\\BBS\r\nY\r\nMAKELIST\r\n",
      "C:\\BBS\r\nY\r\nMAKELIST\r\n\x1aSORTLIST\r\n",
      "C:\\BBS\r\nY\x1a\r\nMAKELIST\r\nSORTLIST\r\n",
      // With LF alone, line 1 takes in the whole file.
      "C:\\BBS\nY\nMAKELIST\nSORTLIST\n",
  };
  for (const std::string& contents : cases)
    EXPECT_FALSE(Read(contents)) << testing::PrintToString(contents);
}

TEST(ConfigurationTest, LongLines) {
  const std::string longest(32767, 'C');
  ExpectSettings(longest + "\r\nY\r\nA\r\n" + longest, longest, "Y", "A",
                 longest);
  EXPECT_FALSE(Read("R\r\nY\r\nA\r\n" + longest + "C\r\n"));
  EXPECT_FALSE(Read(longest + "C\r\nY\r\nA\r\nB\r\n"));
}

TEST(ConfigurationTest, OpensTheBareNameOnly) {
  // The run starts in C:\BBS, which holds none; the drive's root and the
  // program's own directory do.
  MemoryHostFiles host;
  host.AddDirectory("/c/BBS");
  host.cwd = "/c/BBS";
  MemoryPlatform platform(std::move(host), "C=/c");
  platform.File("C:\\KESTRANO\\KESTRANO.CFG") = "R\r\nY\r\nA\r\nB\r\n";
  platform.File("C:\\KESTRANO.CFG") = "R\r\nY\r\nA\r\nB\r\n";
  EXPECT_THROW(ReadConfiguration(platform), Failure);
  EXPECT_EQ(platform.opened, (std::vector<std::string>{"KESTRANO.CFG"}));
}

TEST(ConfigurationTest, ReadErrorFails) {
  MemoryPlatform platform;
  platform.File("KESTRANO.CFG") = "R\r\nY\r\nA\r\nB\r\n";
  platform.File("KESTRANO.CFG").MakeUnreadable();
  EXPECT_THROW(ReadConfiguration(platform), Failure);
}

// The four lines lie in the first chunk the reader takes; a read error
// further on cannot touch them.
TEST(ConfigurationTest, ReadsNoFurtherThanItNeeds) {
  MemoryPlatform platform;
  platform.File("KESTRANO.CFG") =
      "R\r\nY\r\nA\r\nB\r\n" + std::string(20000, 'z');
  platform.File("KESTRANO.CFG").fail_reads_from = 4096;
  Configuration read = ReadConfiguration(platform);
  EXPECT_EQ(read.second_command, "B");
}

TEST(ConfigurationTest, PurgeSwitch) {
  struct Case {
    std::string line;
    bool on;
  };
  const Case cases[] = {
      {"Y", true},    {"y", true},     {std::string("Y\0", 2), true},
      {"Y ", false},  {" Y", false},   {"Yes", false},
      {"N", false},   {"", false},     {"YY", false},
      {"\tY", false}, {"\xd9", false},
  };
  for (const Case& c : cases) {
    std::optional<Configuration> read =
        Read("R\r\n" + c.line + "\r\nA\r\nB\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(PurgeIsOn(*read), c.on) << testing::PrintToString(c.line);
  }
}

}  // namespace
}  // namespace kestrano
