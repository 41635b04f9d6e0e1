// What kestrano-areas reads of the directories on the way to the areas',
// as strace sees it: the areas of a board share those directories, and a
// board of many areas must not have its FILES directory read once for
// each of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/demo_board.h"
#include "support/strace_run.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Four areas under C:\BBS\FILES, two of them in UPLOAD, which has a twin
// Upload beside it: every area gets its notes, and each directory on the
// way is listed once for the whole run.
TEST(AreasDirectoryReadsTest, EachDirectoryOnTheWayIsListedOnceForTheWholeBoard) {
  if (!HaveKestranoAreas()) GTEST_SKIP() << "built without kestrano-areas";
  if (std::string why = StraceUnusable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
  dir.MakeDirectory("BBS/FILES/A1");
  dir.MakeDirectory("BBS/FILES/A2");
  dir.MakeDirectory("BBS/FILES/UPLOAD");
  dir.MakeDirectory("BBS/FILES/Upload");
  dir.Write("BBS/MWORK/FAREA.DAT",
            MakeDatabase({{"One", "C:\\BBS\\FILES\\A1", "FILES.LST"},
                          {"Uploads", "C:\\BBS\\FILES\\UPLOAD", "FILES.LST"},
                          {"Two", "C:\\BBS\\FILES\\A2", "FILES.LST"},
                          {"Uploads again", "C:\\BBS\\FILES\\UPLOAD", "NEW.LST"}}));
  TracedRun run = RunTraced(KestranoAreasBinary(), {"ALL"}, {.calls = "openat"},
                            OnBoard(dir.path()));
  EXPECT_EQ(run.result.status, 0) << run.result.out << run.result.err;
  EXPECT_EQ(CountOf(run.result.out, "- directory-case-twin: beside " + dir.path() +
                                        "/BBS/FILES/UPLOAD is " + dir.path() +
                                        "/BBS/FILES/Upload,"),
            2u)
      << run.result.out;

  int files_listed = 0;
  int bbs_listed = 0;
  std::istringstream lines(run.trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("O_DIRECTORY") == std::string::npos) continue;
    files_listed += line.find("/BBS/FILES\"") != std::string::npos;
    bbs_listed += line.find("/BBS\"") != std::string::npos;
  }
  EXPECT_EQ(files_listed, 1) << run.trace;
  EXPECT_EQ(bbs_listed, 1) << run.trace;
}

}  // namespace
}  // namespace kestrano
