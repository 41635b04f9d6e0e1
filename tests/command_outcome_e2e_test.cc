// Whole runs of the built program on a real board, with the purge on: how
// each area's commands end decides whether its FILES.BK$ goes, what
// standard error says, and the exit status; and the commands work on the
// list file the area's directory holds, whatever its case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/drive_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

class CommandOutcomeTest : public DriveBoardTest {
 protected:
  using DriveBoardTest::Areas;
  // Area n in C:\BBS\FILES\An, with a backup list and last run's list.
  void Areas(int count, const std::string& list_file = "FILES.LST") {
    std::vector<AreaSpec> areas;
    for (int n = 1; n <= count; ++n) {
      std::string name = "A" + std::to_string(n);
      dir_.Write("c/BBS/FILES/" + name + "/FILES.BK$", "backup list\n");
      areas.push_back({"Area " + name, "C:\\BBS\\FILES\\" + name, list_file});
    }
    Areas(areas);
  }
  // The purge on.
  void Configure(const std::string& first, const std::string& second) {
    DriveBoardTest::Configure("Y", first, second);
  }
  RunResult Run(const std::vector<std::string>& args, const std::string& comspec = "") {
    RunOptions options = InBoard();
    if (comspec.empty())
      options.unset.push_back("COMSPEC");
    else
      options.set["COMSPEC"] = comspec;
    RunResult result = RunKestrano(args, options);
    EXPECT_FALSE(result.timed_out);
    return result;
  }
  bool BackupKept(int area) const {
    std::string backup = "c/BBS/FILES/A" + std::to_string(area) + "/FILES.BK$";
    return dir_.Exists(backup) && dir_.Read(backup) == "backup list\n";
  }
  // The program's own lines on standard error, without the commands'.
  static std::string OwnLines(const std::string& err) {
    std::string own;
    for (size_t at = 0; at < err.size();) {
      size_t end = err.find('\n', at);
      end = end == std::string::npos ? err.size() : end + 1;
      if (err.compare(at, 10, "kestrano: ") == 0) own += err.substr(at, end - at);
      at = end;
    }
    return own;
  }

};

// The commands of one area, and what the run makes of how they ended.
TEST_F(CommandOutcomeTest, ACommandThatDidNotSucceedKeepsTheBackup) {
  const std::string kept = "kestrano: area 1: FILES.BK$ kept: the ";
  struct Case {
    const char* title;
    std::string first, second;
    std::string reported;  // the program's own lines on standard error
    int status;
  };
  const Case cases[] = {
      // The DOS commands of a board just moved: the shell's redirection
      // empties the list, and the backup is its last good copy.
      {"DOS commands left in place", "DIR /B >", "C:\\UTIL\\FILEDESC.EXE",
       kept + "first command ended with status 127\n" + kept +
           "second command ended with status 127\n",
       1},
      {"failing first command", "sh -c 'exit 3' >", "true",
       kept + "first command ended with status 3\n", 1},
      {"failing second command, started directly", "ls >", "false",
       kept + "second command ended with status 1\n", 1},
      {"command not found", "ls >", "kestrano-no-such-program",
       kept + "second command ended with status 127\n", 1},
      {"command killed by a signal", "kill -KILL $$ #", "true",
       kept + "first command ended by signal 9 (Killed)\n", 1},
      {"both succeed", "ls >", "true", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Areas(1);
    Configure(c.first, c.second);
    RunResult result = Run({"1"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(OwnLines(result.err), c.reported) << result.err;
    EXPECT_EQ(BackupKept(1), c.status != 0);
    // The console shows the area as always.
    EXPECT_EQ(AfterBanner(result.out),
              "\r\nCreating FILES.LST for File Area # 1 \r\nArea A1\r\n");
  }
}

TEST_F(CommandOutcomeTest, TheRunGoesOnAndEachAreaKeepsOrPurgesItsOwn) {
  // Only area 2 has what the first command needs.
  Areas(3);
  dir_.Write("c/BBS/FILES/A2/NEEDED", "");
  Configure("test -e NEEDED && ls >", "true");
  RunResult result = Run({"1", "3"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "kestrano: area 1: FILES.BK$ kept: the first command ended with status 1\n"
            "kestrano: area 3: FILES.BK$ kept: the first command ended with status 1\n");
  EXPECT_TRUE(BackupKept(1));
  EXPECT_FALSE(BackupKept(2));
  EXPECT_TRUE(BackupKept(3));
  EXPECT_EQ(result.out.find("File Not Found"), std::string::npos) << result.out;
}

TEST_F(CommandOutcomeTest, TheStatusOfAComspecProgramIsItsOwn) {
  std::string wrapper = dir_.WriteProgram("wrapper.sh", "#!/bin/sh\nexit 5\n");
  Areas(1);
  Configure("LIST", "SORT");
  RunResult result = Run({"1"}, wrapper);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "kestrano: area 1: FILES.BK$ kept: the first command ended with status 5\n"
            "kestrano: area 1: FILES.BK$ kept: the second command ended with status 5\n");
  EXPECT_TRUE(BackupKept(1));
}

TEST_F(CommandOutcomeTest, CdRomAreasAndAnEmptyRangeCountAsSuccess) {
  Areas({{"Disc", "D:\\DISC", "DISC.LST", 1}});
  Configure("false", "false");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"ALL"}, std::vector<std::string>{"5", "3"}}) {
    SCOPED_TRACE(args[0]);
    RunResult result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
  }
}

// ---- The list file the board has ----

TEST_F(CommandOutcomeTest, TheCommandsGetTheListFileTheDirectoryHolds) {
  // Area 1 holds its list in lower case, area 2 in two spellings but not
  // as written (the first in byte order counts), area 3 as written and in
  // lower case (as written counts), area 4 not at all.
  std::vector<AreaSpec> areas;
  for (int n = 1; n <= 4; ++n)
    areas.push_back({"Area " + std::to_string(n),
                     "C:\\BBS\\FILES\\A" + std::to_string(n), "UTILS.LST"});
  Areas(areas);
  for (const char* list : {"c/BBS/FILES/A1/utils.lst", "c/BBS/FILES/A2/utils.lst",
                           "c/BBS/FILES/A2/Utils.Lst", "c/BBS/FILES/A3/UTILS.LST",
                           "c/BBS/FILES/A3/utils.lst"})
    dir_.Write(list, "old\n");
  dir_.MakeDirectory("c/BBS/FILES/A4");
  Configure("echo new >", "sed -i 1iFiles");
  RunResult result = Run({"1", "4"});
  EXPECT_EQ(result.status, 0) << result.err;
  const struct {
    const char* file;
    const char* holds;
  } expected[] = {
      {"A1/utils.lst", "Files\nnew\n"},  {"A2/Utils.Lst", "Files\nnew\n"},
      {"A2/utils.lst", "old\n"},         {"A3/UTILS.LST", "Files\nnew\n"},
      {"A3/utils.lst", "old\n"},         {"A4/UTILS.LST", "Files\nnew\n"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(dir_.Read(std::string("c/BBS/FILES/") + e.file), e.holds) << e.file;
  // No second list beside the one the board has.
  EXPECT_FALSE(dir_.Exists("c/BBS/FILES/A1/UTILS.LST"));
  EXPECT_FALSE(dir_.Exists("c/BBS/FILES/A2/UTILS.LST"));
  // The console shows the name from the database.
  EXPECT_NE(result.out.find("Creating UTILS.LST for File Area # 1 "), std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("utils.lst"), std::string::npos) << result.out;
}

TEST_F(CommandOutcomeTest, ComspecGetsTheLineAsBuilt) {
  std::string log = dir_.path() + "/log";
  std::string wrapper =
      dir_.WriteProgram("wrapper.sh", "#!/bin/sh\nprintf '%s\\n' \"$2\" >> '" + log + "'\n");
  Areas(1, "UTILS.LST");
  dir_.Write("c/BBS/FILES/A1/utils.lst", "old\n");
  Configure("LIST", "SORT");
  RunResult result = Run({"1"}, wrapper);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir_.Read("log"), "LIST UTILS.LST\nSORT UTILS.LST\nDEL FILES.BK$\n");
}

}  // namespace
}  // namespace kestrano
