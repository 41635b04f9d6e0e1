// The drive map's grammar and its warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/drive_map.h"

namespace kestrano {
namespace {

TEST(DriveMapTest, EntriesAndTheirFaults) {
  struct Case {
    const char* map;
    std::string drives;  // the letters that exist, A to Z
    size_t warnings;
  } cases[] = {
      {nullptr, "C", 0},
      {"", "C", 0},
      {"C=/srv/bbs;D=/mnt/cdrom", "CD", 0},
      {"c=/srv/bbs;e=/x", "CE", 0},
      {";;C=/srv/bbs;;", "C", 0},  // empty entries are skipped
      {"D=/a;E=/b", "DE", 0},      // no C at all
      {"C=/a;c=/b", "C", 1},       // a letter mapped twice: the first stays
      {"C=/a;CD=/b", "C", 1},
      {"C=/a;1=/b", "C", 1},
      {"C=/a;D/b", "C", 1},        // no '='
      {"C=/a;D=", "C", 1},         // no directory
      {"C=/a;D=mnt/cd", "C", 1},   // relative directory
      {"C=/a;=/b", "C", 1},
      {"C=/a; D=/b", "C", 1},      // nothing is trimmed
      {"\xC4=/a;D=/b", "D", 1},    // only A to Z are letters
      {"bad;worse", "C", 3},       // nothing usable: C is "/", and a word why
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map == nullptr ? "(unset)" : c.map);
    std::vector<std::string> warnings;
    DriveMap map = ParseDriveMap(c.map, &warnings);
    std::string exist;
    for (const auto& [letter, root] : map.roots) exist += letter;
    EXPECT_EQ(exist, c.drives);
    EXPECT_EQ(warnings.size(), c.warnings);
    for (const std::string& warning : warnings)
      EXPECT_EQ(warning.find('\n'), std::string::npos);
  }
}

TEST(DriveMapTest, WarningNamesTheEntryAndShowsControlBytes) {
  std::vector<std::string> warnings;
  ParseDriveMap("C=/a;D=rel\x1b[2J", &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("KESTRANO_DRIVES"), std::string::npos);
  EXPECT_NE(warnings[0].find("D=rel\\x1B[2J"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace kestrano
