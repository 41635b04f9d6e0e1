// The demo board: kestrano run on a copy of it, and the run script that the
// first command of the README starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

#define SKIP_WITHOUT_DEMO() \
  if (!HaveDemoBoard()) GTEST_SKIP() << "built without the demo board"

// Every area's directory as the board holds it, with its list file, its
// backup list (lower case in the games area) and the files kestrano-list
// lists there.
struct DemoArea {
  const char* directory;
  const char* list_file;
  const char* backup;  // nullptr: none to start with
  const char* header;  // the list's first line
  std::vector<std::string> files;
};
const DemoArea kRunAreas[] = {
    {"BBS/FILES/UPLOAD", "FILES.LST", "FILES.BK$", "File area 1: Uploads",
     {"PKZ204G.EXE", "QEDIT3.ZIP"}},
    {"BBS/FILES/UTILS", "UTILS.LST", "FILES.BK$", "File area 2: Utilities & Archivers",
     {"4DOS60.ZIP", "LIST95.ZIP", "SHEZ98.ZIP"}},
    {"BBS/FILES/games", "GAMES.LST", "files.bk$", "File area 4: Games",
     {"DOOM19S.ZIP", "TETRIS.ZIP"}},
    {"BBS/FILES/PROG", "PROG.LST", "FILES.BK$",
     "File area 6: Programming: Pascal, C, Assembler & More", {"NASM098.ZIP", "TP55.ZIP"}},
    {"BBS/FILES/NEW", "NEW FILES.TXT", "FILES.BK$", "File area 7: New This Week",
     {"ARJ241A.EXE"}},
    {"BBS/FILES/R&D", "R&D.LST", nullptr, "File area 8: Research & Development",
     {"FRACTINT.ZIP"}},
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
    // kestrano-list's list: the header, a line per file in order, the
    // footer; CR LF; the backup list, the description file and the list
    // itself not in it.
    std::string path = std::string(area.directory) + "/" + area.list_file;
    std::string list = dir.Read(path);
    EXPECT_EQ(list.rfind(std::string(area.header) + "\r\n=====", 0), 0u) << list;
    size_t at = 0;
    for (const std::string& file : area.files) {
      at = list.find("\r\n" + file + " ", at);
      EXPECT_NE(at, std::string::npos) << file << " in " << list;
    }
    std::string footer = std::to_string(area.files.size()) +
                         (area.files.size() == 1 ? " file, " : " files, ");
    EXPECT_NE(list.find("\r\n" + footer), std::string::npos) << list;
    EXPECT_EQ(list.find("FILES.B"), std::string::npos) << list;
    EXPECT_EQ(list.find('\n'), list.find("\r\n") + 1);
    // The second command let every user read it.
    struct stat status;
    ASSERT_EQ(stat((dir.path() + "/" + path).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0444, 0444u);
    if (area.backup != nullptr) {
      EXPECT_FALSE(dir.Exists(std::string(area.directory) + "/" + area.backup));
    }
  }
  // The descriptions of FILES.BBS, one going on over two lines; the one
  // for a file that is gone is left out and counted.
  std::string uploads = dir.Read("BBS/FILES/UPLOAD/FILES.LST");
  EXPECT_NE(uploads.find("  PKZIP 2.04g, the archiver every board uses:"), std::string::npos)
      << uploads;
  EXPECT_NE(uploads.find("  shareware, registration 54 dollars\r\n"), std::string::npos)
      << uploads;
  EXPECT_EQ(uploads.find("ARCE41A"), std::string::npos) << uploads;
  EXPECT_NE(result.err.find("kestrano-list: " + dir.path() +
                            "/BBS/FILES/UPLOAD: 1 description in FILES.BBS for a file that "
                            "is not there, left out\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(dir.Read("BBS/FILES/UTILS/UTILS.LST").find("  4DOS 6.0, the COMMAND.COM"),
            std::string::npos);
  // The README shows the upload area's list as it is (with its own date).
  std::ifstream readme_file(std::string(KESTRANO_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << readme_file.rdbuf();
  std::string shown = std::regex_replace(uploads, std::regex("\\d{4}-\\d\\d-\\d\\d"), "2026-12-25");
  std::string block;
  for (size_t at = 0; at < shown.size();) {
    size_t end = shown.find("\r\n", at);
    block += "    " + shown.substr(at, end - at) + "\n";
    at = end + 2;
  }
  EXPECT_NE(readme.str().find(block), std::string::npos) << block;
  // The list-file names with a blank and an ampersand made one file each.
  for (const char* piece : {"BBS/FILES/NEW/NEW", "BBS/FILES/NEW/FILES.TXT",
                            "BBS/FILES/R&D/R", "BBS/FILES/R&D/D.LST"})
    EXPECT_FALSE(dir.Exists(piece)) << piece;
  // Nothing made where it does not belong.
  for (const char* stray : {"BBS/FILES/OLDUP", "BBS/SIMTEL.LST", "BBS/OLDUP.LST"})
    EXPECT_FALSE(dir.Exists(stray)) << stray;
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
    // It finds the first command, kestrano-list, where the run finds it.
    EXPECT_EQ(areas.out.find("first-command-not-found"), std::string::npos) << areas.out;
  }
}

}  // namespace
}  // namespace kestrano
