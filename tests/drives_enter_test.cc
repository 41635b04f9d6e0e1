// A change of directory carried out by whoever enters it: the host path
// with the names as written is tried first, and only a path that names
// nothing is looked up name by name, case-blind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "platform/host_files.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

TEST(DrivesEnterTest, NamesAsWrittenAreTriedFirstAndLookedUpOnlyWhenMissing) {
  TempDir dir;
  dir.MakeDirectory("bbs/files/A1");
  dir.Write("bbs/MWORK.TXT", "x");
  const std::string root = dir.path();
  struct Case {
    const char* cd;
    std::vector<std::string> tried;  // below the drive's root
    bool ok;
    const char* text;  // the current directory afterwards
  } cases[] = {
      {"\\bbs\\files\\A1", {"/bbs/files/A1"}, true, "C:\\bbs\\files\\A1"},
      {"\\BBS\\Files\\a1", {"/BBS/Files/a1", "/bbs/files/A1"}, true, "C:\\bbs\\files\\A1"},
      {"\\BBS\\.\\FILES\\..\\files\\A1\\", {"/BBS/files/A1", "/bbs/files/A1"}, true,
       "C:\\bbs\\files\\A1"},
      {"\\bbs\\MWORK.TXT", {"/bbs/MWORK.TXT"}, false, "C:\\"},  // no directory
      {"\\bbs\\mwork.txt\\X", {"/bbs/mwork.txt/X", "/bbs/MWORK.TXT/X"}, false, "C:\\"},
      {"\\NOPE\\X", {"/NOPE/X"}, false, "C:\\"},  // nothing more to look up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cd);
    std::vector<std::string> warnings;
    std::unique_ptr<HostFiles> host = MakeHostFiles();
    Drives drives = Drives::FromMap(*host, ("C=" + root).c_str(), &warnings);
    drives.StartAt(root);
    std::vector<std::string> tried;
    bool ok = drives.ChangeDirectory(c.cd, [&](const std::string& path) {
      tried.push_back(path.substr(root.size()));
      return drives.CheckDirectory(path);
    });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(drives.CurrentDirectoryText(), c.text);
  }
}

}  // namespace
}  // namespace kestrano
