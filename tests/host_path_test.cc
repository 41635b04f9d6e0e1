// Which host paths are absolute, by the rule of each system.
#include <gtest/gtest.h>

#include "dos/host_path.h"

namespace kestrano {
namespace {

TEST(HostPathTest, AbsoluteOnEachSystem) {
  const struct {
    const char* path;
    bool posix, windows;
  } cases[] = {{"/srv/bbs", true, false},     {"D:\\DOSBOX\\C", false, true},
               {"d:/dosbox", false, true},    {"C:\\", false, true},
               {"\\\\SERVER\\BBS", false, true}, {"//server/bbs", true, true},
               {"C:", false, false},          {"C:BBS", false, false},
               {"\\BBS", false, false},       {"BBS", false, false},
               {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsolutePosixPath(c.path), c.posix) << c.path;
    EXPECT_EQ(IsAbsoluteWindowsPath(c.path), c.windows) << c.path;
  }
}

}  // namespace
}  // namespace kestrano
