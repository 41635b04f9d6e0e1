// The demo board: kestrano run on a copy of it, and the run script that the
// first command of the README starts.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

#define SKIP_WITHOUT_DEMO() \
  if (!HaveDemoBoard()) GTEST_SKIP() << "built without the demo board"

// Every area's directory as the board holds it, with its list file and its
// backup list (lower case in the games area).
struct DemoArea {
  const char* directory;
  const char* list_file;
  const char* backup;  // nullptr: none to start with
};
constexpr DemoArea kRunAreas[] = {
    {"BBS/FILES/UPLOAD", "FILES.LST", "FILES.BK$"},
    {"BBS/FILES/UTILS", "UTILS.LST", "FILES.BK$"},
    {"BBS/FILES/games", "GAMES.LST", "files.bk$"},
    {"BBS/FILES/PROG", "PROG.LST", "FILES.BK$"},
    {"BBS/FILES/NEW", "NEW FILES.TXT", "FILES.BK$"},
    {"BBS/FILES/R&D", "R&D.LST", nullptr},
};

// What the run reports after the banner, with standard output redirected.
constexpr char kReport[] =
    "\r\nCreating FILES.LST for File Area # 1 \r\nUploads\r\n"
    "\r\nCreating UTILS.LST for File Area # 2 \r\nUtilities & Archivers\r\n"
    "\r\nCreating GAMES.LST for File Area # 4 \r\nGames\r\n"
    // Area 5's directory is missing; the message names the list file of the
    // last area that got as far as its own.
    "File Not Found - GAMES.LST\r\n"
    "\r\nCreating PROG.LST for File Area # 6 \r\n"
    "Programming: Pascal, C, Assembler & More\r\n"
    "\r\nCreating NEW FILES.TXT for File Area # 7 \r\nNew This Week\r\n"
    "\r\nCreating R&D.LST for File Area # 8 \r\nResearch & Development\r\n";

// The board after a run: every area's list made by the two commands, every
// backup list gone, nothing made where it does not belong.
void ExpectRunDone(const TempDir& dir, const RunResult& result) {
  EXPECT_EQ(result.status, 1) << result.err;  // area 5 failed
  size_t report = result.out.find("\r\n\r\nCreating");
  ASSERT_NE(report, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(report + 2), kReport);
  for (const DemoArea& area : kRunAreas) {
    SCOPED_TRACE(area.directory);
    std::string list = dir.Read(std::string(area.directory) + "/" + area.list_file);
    EXPECT_EQ(list.rfind("Files in this area:\ntotal ", 0), 0u) << list;
    EXPECT_NE(list.find(" " + std::string(area.list_file) + "\n"), std::string::npos)
        << list;
    if (area.backup != nullptr) {
      EXPECT_FALSE(dir.Exists(std::string(area.directory) + "/" + area.backup));
    }
  }
  // The list-file names with a blank and an ampersand made one file each.
  EXPECT_FALSE(dir.Exists("BBS/FILES/NEW/NEW"));
  EXPECT_FALSE(dir.Exists("BBS/FILES/NEW/FILES.TXT"));
  EXPECT_FALSE(dir.Exists("BBS/FILES/R&D/R"));
  EXPECT_FALSE(dir.Exists("BBS/FILES/R&D/D.LST"));
  EXPECT_FALSE(dir.Exists("BBS/FILES/OLDUP"));
  EXPECT_FALSE(dir.Exists("BBS/SIMTEL.LST"));
  EXPECT_FALSE(dir.Exists("BBS/OLDUP.LST"));
  EXPECT_NE(result.err.find("kestrano: area 5: no such directory: "
                            "C:\\BBS\\FILES\\OLDUP ("),
            std::string::npos)
      << result.err;
}

TEST(DemoTest, KestranoAllMakesTheListsAndPurgesTheBackups) {
  SKIP_WITHOUT_DEMO();
  TempDir dir;
  CopyDemoBoard(dir);
  for (const DemoArea& area : kRunAreas) {
    if (area.backup != nullptr) {
      ASSERT_TRUE(dir.Exists(std::string(area.directory) + "/" + area.backup));
    }
  }
  RunResult result = RunKestrano({"ALL"}, OnBoard(dir.path()));
  ExpectRunDone(dir, result);
}

TEST(DemoTest, RunScriptStartsEveryRunFromTheSameBoard) {
  SKIP_WITHOUT_DEMO();
  TempDir dir;
  CopyDemoBoard(dir);
  RunOptions options;
  options.set["KESTRANO_DEMO_DIR"] = dir.path();
  options.unset = {"KESTRANO_DRIVES"};  // the script sets its own
  RunResult first = RunProgram(DemoDirectory() + "/run", {}, options);
  ExpectRunDone(dir, first);
  // The second run finds every backup list back in place, so it reports
  // no more missing files than the first.
  RunResult second = RunProgram(DemoDirectory() + "/run", {}, options);
  ExpectRunDone(dir, second);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.err, first.err);

  if (HaveKestranoAreas()) {
    RunResult areas = RunProgram(DemoDirectory() + "/areas", {"--json"}, options);
    EXPECT_EQ(areas.status, 1) << areas.err;
    EXPECT_NE(areas.out.find("\"last_area\": 8,"), std::string::npos) << areas.out;
  }
}

}  // namespace
}  // namespace kestrano
