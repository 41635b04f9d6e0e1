// The built program reading real boards: the configuration file, the area
// database and the command line, on drives mapped to temporary directories.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

const char kAreaOneReport[] =
    "\r\nCreating LIST.TXT for File Area # 1 \r\nUploads\r\n";

// Every LF of the output comes after a CR.
bool LinesEndInCrLf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return true;
}

std::string Configuration(const std::string& board_root) {
  return ConfigurationText(board_root, "N", "true", "true");
}

// The host path as a DOS path on the default map, where C is "/".
std::string OnDriveC(std::string host_path) {
  for (char& c : host_path)
    if (c == '/') c = '\\';
  return "C:" + host_path;
}

void MakeFifo(const TempDir& dir, const std::string& relative) {
  ASSERT_EQ(mkfifo((dir.path() + "/" + relative).c_str(), 0600), 0);
}

// Runs kestrano in `dir` with the default drive map, short of time enough
// that a hang shows as a failure rather than a stuck test.
RunResult RunIn(const TempDir& dir, const std::vector<std::string>& args) {
  return RunKestrano(args, {.working_directory = dir.path(),
                            .unset = {"KESTRANO_DRIVES", "COMSPEC"},
                            .timeout_seconds = 10});
}

struct BoardCase {
  const char* name;
  std::function<void(const TempDir&)> set_up;
  // The reason on standard error, DIR standing for the board's directory.
  std::string reason;
};

// `text` with each DIR replaced by `directory`.
std::string InDirectory(std::string text, const std::string& directory) {
  for (size_t at = text.find("DIR"); at != std::string::npos;
       at = text.find("DIR", at + directory.size()))
    text.replace(at, 3, directory);
  return text;
}

const char kNotOpened[] =
    "cannot open KESTRANO.CFG in the current directory, DIR: ";
const char kNeedsFour[] =
    "; it needs four: the board root, the purge switch and two commands";

TEST(BoardReadingTest, ConfigurationThatCannotBeReadEndsTheRun) {
  const BoardCase cases[] = {
      {"missing", [](const TempDir&) {},
       std::string(kNotOpened) + "No such file or directory"},
      {"empty", [](const TempDir& dir) { dir.Write("KESTRANO.CFG", ""); },
       std::string("KESTRANO.CFG in DIR holds no line") + kNeedsFour},
      {"three lines",
       [](const TempDir& dir) {
         dir.Write("KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\n");
       },
       std::string("KESTRANO.CFG in DIR ends after line 3") + kNeedsFour},
      {"Ctrl-Z before line 4",
       [](const TempDir& dir) {
         dir.Write("KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\n\x1atrue\r\n");
       },
       std::string("KESTRANO.CFG in DIR ends after line 3") + kNeedsFour},
      {"Unix line ends",
       [](const TempDir& dir) {
         dir.Write("KESTRANO.CFG", "C:\\BBS\nN\ntrue\ntrue\n");
       },
       "KESTRANO.CFG in DIR has Unix line ends (LF); its lines must end in CR "
       "LF, as on DOS"},
      {"a directory",
       [](const TempDir& dir) { dir.MakeDirectory("KESTRANO.CFG"); },
       std::string(kNotOpened) + "not a regular file"},
      {"a FIFO", [](const TempDir& dir) { MakeFifo(dir, "KESTRANO.CFG"); },
       std::string(kNotOpened) + "not a regular file"},
      {"beside the program only",
       [](const TempDir& dir) {
         dir.Write("bin/KESTRANO.CFG", Configuration("C:\\BBS"));
       },
       std::string(kNotOpened) + "No such file or directory"},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.set_up(dir);
    RunResult result = RunIn(dir, {"1"});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
    EXPECT_EQ(result.err, "kestrano: " + InDirectory(c.reason, dir.path()) + "\n");
    EXPECT_EQ(result.out.find("FAREA"), std::string::npos) << result.out;
  }
}

TEST(BoardReadingTest, DatabaseThatCannotBeOpenedEndsTheRun) {
  const BoardCase cases[] = {
      {"no MWORK", [](const TempDir&) {}, "No such file or directory"},
      {"no FAREA.DAT", [](const TempDir& dir) { dir.MakeDirectory("MWORK"); },
       "No such file or directory"},
      {"a directory",
       [](const TempDir& dir) { dir.MakeDirectory("MWORK/FAREA.DAT"); },
       "not a regular file"},
      {"a FIFO",
       [](const TempDir& dir) {
         dir.MakeDirectory("MWORK");
         MakeFifo(dir, "MWORK/FAREA.DAT");
       },
       "not a regular file"},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("KESTRANO.CFG", Configuration(OnDriveC(dir.path())));
    c.set_up(dir);
    RunResult result = RunIn(dir, {"1"});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(EndsWith(result.out, kNoDatabase)) << result.out;
    // The DOS path, the host path the drive map made of it, and why.
    EXPECT_EQ(result.err, "kestrano: cannot open the area database " +
                              OnDriveC(dir.path()) + "\\MWORK\\FAREA.DAT, host path " +
                              dir.path() +
                              "/MWORK/FAREA.DAT (KESTRANO_DRIVES is not set, so "
                              "drive C is /): " +
                              c.reason + "\n");
    EXPECT_EQ(result.out.find("Creating"), std::string::npos) << result.out;
  }
}

TEST(BoardReadingTest, CommandLineWordsThatNameNoArea) {
  TempDir dir;
  dir.Write("KESTRANO.CFG", Configuration(OnDriveC(dir.path())));
  dir.Write("MWORK/FAREA.DAT",
            MakeDatabase({{.name = "Uploads",
                           .path = OnDriveC(dir.MakeDirectory("FILES")),
                           .list_file = "LIST.TXT"}}));
  const std::string out_of_range =
      "the command-line word 40000 is no area number: it lies outside -32768 "
      "to 32767";
  struct Case {
    std::vector<std::string> args;
    const char* message;
    std::string reason;
  } cases[] = {
      {{"40000"}, kNoDatabase, out_of_range},  // beyond the area numbers
      {{"1", "40000"}, kNoDatabase, out_of_range},
      {{"ABC"}, kNonNumeric,
       "area 0: \"ABC\" is not a number (areas are numbered from 1);"
       " kestrano --help shows how to use it"},
      {{"0", "1"}, kNonNumeric, "area 0: no such area; areas are numbered from 1"},
      {{"-7"}, kNonNumeric, "area -7: no such area; areas are numbered from 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    RunResult result = RunIn(dir, c.args);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "kestrano: " + c.reason + "\n");
    EXPECT_EQ(result.out.find("Creating"), std::string::npos) << result.out;
  }
}

// A board copied from DOS onto the host in lower case, behind a drive map:
//   <tmp>/c                 drive C
//   <tmp>/c/bbs/kestrano.cfg, mwork/farea.dat, files/uploads/
class LowerCaseBoardTest : public ::testing::Test {
 protected:
  LowerCaseBoardTest() {
    dir_.Write("c/bbs/kestrano.cfg", Configuration("C:\\BBS"));
    dir_.MakeDirectory("c/bbs/files/uploads");
    dir_.Write("c/bbs/mwork/farea.dat",
               MakeDatabase({{.name = "Uploads",
                              .path = "C:\\BBS\\FILES\\UPLOADS",
                              .list_file = "LIST.TXT"}}));
  }

  RunResult Run(const std::string& working_directory,
                const std::string& drives) {
    return RunKestrano({"1"}, {.working_directory = working_directory,
                               .set = {{"KESTRANO_DRIVES", drives}},
                               .unset = {"COMSPEC"},
                               .timeout_seconds = 10});
  }

  TempDir dir_;
};

TEST_F(LowerCaseBoardTest, IsFoundAndRead) {
  RunResult result = Run(dir_.path() + "/c/bbs", "C=" + dir_.path() + "/c");
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find(kAreaOneReport), std::string::npos) << result.out;
  EXPECT_TRUE(LinesEndInCrLf(result.out)) << result.out;
  EXPECT_EQ(result.err.find("kestrano: "), std::string::npos) << result.err;
}

// Started where no drive reaches, the program still finds the configuration
// file where it was started; the board itself is on the mapped drive.  A
// malformed map entry is reported once and does not stop the run.
TEST_F(LowerCaseBoardTest, ConfigurationIsFoundOutsideEveryDrive) {
  dir_.Write("elsewhere/Kestrano.Cfg", Configuration("C:\\BBS"));
  RunResult result = Run(dir_.path() + "/elsewhere",
                         "C=" + dir_.path() + "/c;D=relative/dir");
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find(kAreaOneReport), std::string::npos) << result.out;
  std::string warning =
      "kestrano: KESTRANO_DRIVES entry \"D=relative/dir\" ignored: ";
  size_t first = result.err.find(warning);
  EXPECT_NE(first, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(warning, first + 1), std::string::npos)
      << result.err;
}

// The reasons name host paths as the drive map and the case-blind lookup
// made them, absolute even where no drive holds the working directory.
TEST_F(LowerCaseBoardTest, ReasonsNameTheHostPathsTried) {
  std::string elsewhere = dir_.MakeDirectory("elsewhere");
  RunResult result = Run(elsewhere, "C=" + dir_.path() + "/c");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "kestrano: cannot open KESTRANO.CFG in the current directory, " +
                            elsewhere + ": No such file or directory\n");

  std::remove((dir_.path() + "/c/bbs/mwork/farea.dat").c_str());
  result = Run(dir_.path() + "/c/bbs", "C=" + dir_.path() + "/c");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "kestrano: cannot open the area database C:\\BBS\\MWORK\\FAREA.DAT, "
            "host path " +
                dir_.path() + "/c/bbs/mwork/FAREA.DAT: No such file or directory\n");
}

TEST_F(LowerCaseBoardTest, BoardRootOnADriveThatIsNotMapped) {
  RunResult result = Run(dir_.path() + "/c/bbs", "D=" + dir_.path() + "/c");
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(EndsWith(result.out, kNoDatabase)) << result.out;
  EXPECT_EQ(result.err,
            "kestrano: cannot open the area database C:\\BBS\\MWORK\\FAREA.DAT: "
            "no such drive C:\n");
}

}  // namespace
}  // namespace kestrano
