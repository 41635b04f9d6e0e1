// kestrano-list.exe under wine with list-file names outside ASCII: the
// board's names are code page 437, and a name whose bytes happen to read
// as UTF-8 as well ("├ü" is the bytes C3 81, "Á" in UTF-8) must still be
// the file of that name, never the other one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_board.h"
#include "wine_e2e/wine_run.h"

namespace kestrano {
namespace {

RunResult RunListExe(const std::vector<std::string>& args, RunOptions options) {
  std::vector<std::string> all = {std::string(KESTRANO_WINDOWS_DIR) + "/kestrano-list.exe"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(WineBinary(), all, UnderWine(options));
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each name as wine shows it on the Linux side (UTF-8).
TEST(WindowsListNamesTest, AListNameWhoseCodePage437BytesReadAsUtf8IsItself) {
  const std::string box_u = "\xe2\x94\x9c\xc3\xbc";  // ├ü: bytes C3 81
  const std::string a_acute = "\xc3\x81";             // Á, what C3 81 reads as in UTF-8
  for (const std::string& list : {box_u + ".LST", "LIST" + box_u + ".TXT"}) {
    SCOPED_TRACE(list);
    WineDrive drive('N');
    const TempDir& dir = drive.dir();
    dir.Write("A.ZIP", "a");
    dir.Write(list, "the old list\r\n");
    RunOptions options;
    options.working_directory = dir.path();
    RunResult result = RunListExe({list}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    // The old list became the backup, the new one took its name, and no
    // file of the other name was made.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"A.ZIP", "FILES.BK$", list}));
    EXPECT_EQ(dir.Read("FILES.BK$"), "the old list\r\n");
    EXPECT_EQ(dir.Read(list).rfind("A.ZIP ", 0), 0u) << dir.Read(list);
    EXPECT_FALSE(dir.Exists(list.substr(0, list.find(box_u)) + a_acute +
                            list.substr(list.find(box_u) + box_u.size())));
  }
}

}  // namespace
}  // namespace kestrano
