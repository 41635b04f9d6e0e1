// A sysop's day on a board of many kinds of area, end to end: the lister
// says "go" when only notes are left, its counts are what the run then
// shows, every message names its area, an interrupted run says where it
// stopped, and the usual slips get their hint.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/demo_board.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

#define SKIP_WITHOUT_TOOLS()                    \
  if (!HaveKestranoAreas())                     \
  GTEST_SKIP() << "built without kestrano-areas"

// Areas of every kind the trial met: mixed-case folders, a CD-ROM area, a
// list file in another case (a note), a list-file name with '&', and a
// missing folder (a problem) that only the second half of the range holds.
void MakeTrialBoard(const TempDir& dir, const std::string& purge) {
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\n" + purge + "\r\nls >\r\ntrue\r\n");
  dir.MakeDirectory("BBS/Files/Upload");
  dir.MakeDirectory("BBS/Files/Utils");
  dir.MakeDirectory("BBS/Files/games");
  dir.Write("BBS/Files/Utils/utils.lst", "");
  dir.Write("BBS/MWORK/FAREA.DAT",
            MakeDatabase({{"Uploads", "C:\\BBS\\FILES\\UPLOAD", "UPLOAD.LST"},
                          {"Utilities", "C:\\BBS\\FILES\\UTILS", "UTILS.LST"},
                          {"Simtel", "D:\\SIMTEL", "SIMTEL.LST", 1},
                          {"Games", "C:\\BBS\\FILES\\GAMES", "R&D.LST"},
                          {"Gone", "C:\\BBS\\FILES\\GONE", "GONE.LST"}}));
}

// The other-case list file is a note: the lister exits 0, so the README's
// "kestrano-areas ALL && kestrano ALL" runs, and the areas it counts to
// run are those the run reports.
TEST(SysopSlipsTest, NotesLetTheRunGoAndTheCountsAreWhatTheRunShows) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  MakeTrialBoard(dir, "N");
  RunOptions options = OnBoard(dir.path());
  std::string both = KestranoAreasBinary() + " 1 4 && " + KestranoBinary() + " 1 4";
  RunResult run = RunProgram("/bin/sh", {"-c", both}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("- list-file-other-case: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("4 areas (1 to 4): 3 to run, 1 CD-ROM area passed over,"
                         " none flagged, none past the end of the database."
                         " Notes on 1 (area 2), nothing to mend."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(CountOf(run.out, "\r\nCreating "), 3u) << run.out;

  // With the missing folder in the range: a problem, status 1, and still
  // as many to run as the run reports.
  RunResult listed = RunKestranoAreas({"ALL"}, options);
  EXPECT_EQ(listed.status, 1);
  EXPECT_NE(listed.out.find(": 3 to run, 1 CD-ROM area passed over, 1 flagged"
                            " (area 5),"),
            std::string::npos)
      << listed.out;
  RunResult all = RunKestrano({"ALL"}, options);
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(CountOf(all.out, "\r\nCreating "), 3u) << all.out;
  // The header says where the database was found and which drives are in
  // force.
  EXPECT_NE(listed.out.find("(5 areas), found at " + dir.path() +
                            "/BBS/MWORK/FAREA.DAT\n"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("Drives     C: " + dir.path() + " (KESTRANO_DRIVES)\n"),
            std::string::npos)
      << listed.out;
}

// Every line on standard error about an area names it; the purge's among
// them.
TEST(SysopSlipsTest, ThePurgeSaysWhichAreaHasNoBackup) {
  TempDir dir;
  MakeTrialBoard(dir, "Y");
  dir.Write("BBS/Files/Utils/FILES.BK$", "old");
  RunResult run = RunKestrano({"1", "4"}, OnBoard(dir.path()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "kestrano: area 1: FILES.BK$: not found, nothing to delete\n"
            "kestrano: area 4: FILES.BK$: not found, nothing to delete\n");
  EXPECT_FALSE(dir.Exists("BBS/Files/Utils/FILES.BK$"));
}

// A run ended by a signal leaves one line in the log, after what it had
// shown, naming the area it was in and the signal; the status is the
// signal's.
TEST(SysopSlipsTest, AnInterruptedRunSaysWhereItStopped) {
  TempDir dir;
  dir.MakeDirectory("BBS/FILES");
  std::vector<AreaSpec> areas;
  for (int n = 1; n <= 5; ++n)
    areas.push_back({"Area", "C:\\BBS\\FILES", "A" + std::to_string(n) + ".LST"});
  dir.Write("BBS/MWORK/FAREA.DAT", MakeDatabase(areas));
  // Area 3's command ends by SIGINT, as a command does that gets Ctrl-C;
  // area 2's sleeps until SIGTERM reaches the run.
  dir.Write("stop.sh",
            "#!/bin/sh\n"
            "case $KESTRANO_AREA in\n"
            "  3) kill -INT $$ ;;\n"
            "  2) touch " + dir.path() + "/sleeping; sleep 20 ;;\n"
            "esac\n"
            "exit 0\n");
  RunProgram("/bin/chmod", {"+x", dir.path() + "/stop.sh"});
  dir.Write("BBS/KESTRANO.CFG",
            "C:\\BBS\r\nN\r\n" + dir.path() + "/stop.sh\r\ntrue\r\n");
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string line;
  } cases[] = {
      {{"3", "5"}, 130, "kestrano: area 3: the run ended by signal 2 (Interrupt)\n"},
      {{"1", "5"}, 143, "kestrano: area 2: the run ended by signal 15 (Terminated)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunOptions options = OnBoard(dir.path());
    std::string log = dir.path() + "/log";
    std::string words;
    for (const std::string& word : c.words) words += " " + word;
    // The shell's one child is the run.
    bool sent = false;
    options.watch = [&](pid_t shell) {
      if (sent || !dir.Exists("sleeping")) return;
      std::string id = std::to_string(shell);
      std::ifstream children("/proc/" + id + "/task/" + id + "/children");
      pid_t run = 0;
      if (children >> run && run > 0) {
        sent = true;
        kill(run, SIGTERM);
      }
    };
    // As the sysop logs it: both streams into one file.
    RunResult run = RunProgram(
        "/bin/sh",
        {"-c", KestranoBinary() + words + " > " + log + " 2>&1; exit $?"},
        options);
    std::string text = dir.Read("log");
    EXPECT_EQ(run.status, c.status) << text;
    // After all the run showed (a command's own last words may follow).
    size_t line = text.find(c.line);
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_GT(line, text.rfind("\r\nCreating ")) << text;
    EXPECT_EQ(CountOf(text, "the run ended by signal"), 1u) << text;
  }
}

// The usual slips, each with its hint; what the run does with them is
// unchanged.
TEST(SysopSlipsTest, TheUsualSlipsGetTheirHint) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  MakeTrialBoard(dir, "N");
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;  // on standard error
  } cases[] = {
      {{"help"}, 2, "kestrano: area 0: \"HELP\" is not a number (areas are"
                    " numbered from 1); kestrano --help shows how to use it\n"},
      {{"-h"}, 2, "kestrano: area 0: \"-H\" is not a number (areas are"
                  " numbered from 1); kestrano --help shows how to use it\n"},
      {{"/?"}, 2, "kestrano: area 0: \"/?\" is not a number (areas are"
                  " numbered from 1); kestrano --help shows how to use it\n"},
      {{"1-2"}, 0, "kestrano: \"1-2\" reads as area 1 alone; a range is written"
                   " as two numbers: kestrano 1 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    RunResult run = RunKestrano(c.words, OnBoard(dir.path()));
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(run.err, c.err);
    if (c.words[0] == "-h") continue;  // the lister's own help
    // The lister says the same: as its reason to stop, or as a note.
    RunResult listed = RunKestranoAreas(c.words, OnBoard(dir.path()));
    std::string hint = c.err.substr(c.err.find(": \"") + 2);
    hint.pop_back();
    if (c.status == 0) {
      EXPECT_EQ(listed.status, 0);
      EXPECT_NE(listed.out.find("- range-in-one-word: " + hint), std::string::npos)
          << listed.out;
    } else {
      EXPECT_EQ(listed.status, 2);
      EXPECT_NE(listed.err.find("kestrano-areas: " + hint + "\n"), std::string::npos)
          << listed.err;
    }
  }
  RunResult range = RunKestrano({"1-2"}, OnBoard(dir.path()));
  EXPECT_EQ(CountOf(range.out, "\r\nCreating "), 1u) << "area 1 alone";

  // A purge line that is neither Y nor a no is a problem of the lister.
  for (const char* purge : {"Yes", "Y ", " y", "1"}) {
    SCOPED_TRACE(purge);
    MakeTrialBoard(dir, purge);
    RunResult listed = RunKestranoAreas({"1", "2"}, OnBoard(dir.path()));
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.out.find(std::string("! purge-line-unclear: line 2 of"
                                          " KESTRANO.CFG is \"") +
                              purge + "\""),
              std::string::npos)
        << listed.out;
  }
  for (const char* purge : {"Y", "y", "N", "No", "n", "", "  "}) {
    SCOPED_TRACE(purge);
    MakeTrialBoard(dir, purge);
    RunResult listed = RunKestranoAreas({"1", "2"}, OnBoard(dir.path()));
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_EQ(listed.out.find("purge-line-unclear"), std::string::npos);
  }

  // PATH's separator in the drive map, and a mapped directory that is not
  // there, each named; the lister says so in its own name.
  MakeTrialBoard(dir, "N");
  RunOptions options = OnBoard(dir.path());
  options.set["KESTRANO_DRIVES"] = "C=" + dir.path() + ":E=/nonexistent-e";
  const std::string separator =
      "KESTRANO_DRIVES entry \"C=" + dir.path() + ":E=/nonexistent-e\" maps drive"
      " C: to " + dir.path() + ":E=/nonexistent-e; entries are separated by"
      " ';', not ':' (\"C=" + dir.path() + ";E=/nonexistent-e\")\n";
  const std::string missing = "KESTRANO_DRIVES maps drive C: to " + dir.path() +
                              ":E=/nonexistent-e, which does not exist\n";
  RunResult run = RunKestrano({"1"}, options);
  EXPECT_EQ(run.err.rfind("kestrano: " + separator + "kestrano: " + missing, 0), 0u)
      << run.err;
  RunResult listed = RunKestranoAreas({"1"}, options);
  EXPECT_EQ(listed.err.rfind("kestrano-areas: " + separator +
                                 "kestrano-areas: " + missing, 0),
            0u)
      << listed.err;

  RunResult version = RunKestranoAreas({"--version"}, {});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kestrano-areas " KESTRANO_VERSION "\n");
}

// Two folders that differ only in case: the run takes the one the path
// leads to, and the lister names the other.
TEST(SysopSlipsTest, TheListerFlagsAFolderWithACaseTwin) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  MakeTrialBoard(dir, "N");
  dir.MakeDirectory("BBS/Files/UPLOAD");
  RunResult listed = RunKestranoAreas({"1", "2"}, OnBoard(dir.path()));
  EXPECT_EQ(listed.status, 0) << "a note";
  EXPECT_NE(listed.out.find("- directory-case-twin: beside " + dir.path() +
                            "/BBS/Files/UPLOAD is " + dir.path() +
                            "/BBS/Files/Upload, which differs only in case"),
            std::string::npos)
      << listed.out;
  // Area 2's own folder has no twin.
  EXPECT_EQ(CountOf(listed.out, "directory-case-twin"), 1u) << listed.out;
}

// At 80 columns two areas whose names differ only past the cut still read
// apart.
TEST(SysopSlipsTest, CutNamesStillReadApart) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\nls >\r\ntrue\r\n");
  const std::string deep = "C:\\BBS\\FILES\\PROGRAMMING\\LANGUAGES\\";
  dir.MakeDirectory("BBS/FILES/PROGRAMMING/LANGUAGES/C");
  dir.MakeDirectory("BBS/FILES/PROGRAMMING/LANGUAGES/PASCAL");
  dir.Write("BBS/MWORK/FAREA.DAT",
            MakeDatabase({{"Programming languages - C", deep + "C",
                           "PROGRAMMING-C.LST"},
                          {"Programming languages - Pascal", deep + "PASCAL",
                           "PROGRAMMING-PASCAL.LST"}}));
  RunOptions options = OnBoard(dir.path());
  PtyRunOptions pty;
  pty.working_directory = options.working_directory;
  pty.set = options.set;
  pty.unset = options.unset;
  pty.program = KestranoAreasBinary();
  VtermScreen screen(40, 80);
  PtyRunResult result = RunKestranoInPty(screen, {"1", "2"}, pty);
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> rows;
  for (int row = 1; row <= 40; ++row) {
    std::string line = screen.RowText(row);
    size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && start < 6 &&
        line.find("  no  ") != std::string::npos)
      rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 2u) << result.written;
  EXPECT_NE(rows[0].find("\xe2\x80\xa6"), std::string::npos) << rows[0];
  // Each cell of the two rows reads differently.
  auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < row.size()) {
      size_t end = row.find("  ", at);
      if (end == std::string::npos) end = row.size();
      if (end > at) out.push_back(row.substr(at, end - at));
      at = row.find_first_not_of(' ', end);
      if (at == std::string::npos) break;
    }
    return out;
  };
  std::vector<std::string> one = cells(rows[0]), two = cells(rows[1]);
  ASSERT_EQ(one.size(), two.size()) << rows[0] << "\n" << rows[1];
  for (size_t i = 2; i < one.size(); ++i)
    EXPECT_NE(one[i], two[i]) << rows[0] << "\n" << rows[1];
}

}  // namespace
}  // namespace kestrano
