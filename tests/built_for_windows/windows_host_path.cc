// The drive map on Windows: a board kept in a DOSBox folder.
#include <gtest/gtest.h>

#include "dos/drive_map.h"
#include "dos/host_path.h"

namespace kestrano {
namespace {

TEST(WindowsHostPathTest, DriveMapOfADosBoxFolder) {
  std::vector<std::string> warnings;
  DriveMap map = ParseDriveMap("C=D:/DOSBOX/C/;E=E:/;F=/srv;G=G://", &warnings);
  EXPECT_EQ(map.roots.at('C'), "D:/DOSBOX/C");
  // A drive's root stays one: "E:" alone would be E's working directory.
  EXPECT_EQ(map.roots.at('E'), "E:/");
  EXPECT_EQ(map.roots.at('G'), "G:/");
  EXPECT_EQ(map.roots.count('F'), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not an absolute path"), std::string::npos);
  EXPECT_EQ(JoinHostPath(map.roots.at('E'), "BBS"), "E:/BBS");
}

}  // namespace
}  // namespace kestrano
