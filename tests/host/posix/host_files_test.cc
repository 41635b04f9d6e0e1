// The POSIX host's files: what only a real file system shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/host_files.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// A working directory longer than the usual path buffer is told whole.
// It is reached name by name, as no single call takes a path that long.
TEST(PosixHostFilesTest, TellsAWorkingDirectoryLongerThanAPathBuffer) {
  TempDir dir;
  char* start = getcwd(nullptr, 0);
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const std::string name(200, 'd');
  std::string expected = dir.path();
  int depth = 0;
  while (expected.size() <= 5000) {
    ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    expected += "/" + name;
    ++depth;
  }
  std::optional<std::string> told = MakeHostFiles()->WorkingDirectory();
  for (; depth > 0; --depth) {
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(name.c_str()), 0);
  }
  EXPECT_EQ(chdir(start), 0);
  free(start);
  EXPECT_EQ(told, expected);
}

}  // namespace
}  // namespace kestrano
