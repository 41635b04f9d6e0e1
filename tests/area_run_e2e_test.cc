// Whole runs of the built program in a temporary board with a drive map:
// drive C and drive D are directories of the test, the board lives in
// C:\BBS, and the commands are real programs run in real directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/drive_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// A COMSPEC that logs "working directory|line" for every line it gets, and
// says on standard output what it ran.
const char kRecorder[] =
    "#!/bin/sh\n"
    "if [ \"$#\" -ne 2 ] || [ \"$1\" != /C ]; then\n"
    "  echo \"bad arguments: $*\" >> \"$LOG\"; exit 1\n"
    "fi\n"
    "printf '%s|%s\\n' \"$PWD\" \"$2\" >> \"$LOG\"\n"
    "printf 'ran %s\\n' \"$2\"\n"
    "case \"$PWD\" in\n"
    "  */STOP) kill -INT 0 ;;\n"
    "  */TRAP) trap 'echo caught' INT; kill -INT 0 ;;\n"
    "esac\n";

// Drive D as well, the recorder ready.
class AreaRunTest : public DriveBoardTest {
 protected:
  AreaRunTest() {
    AddDriveD();
    recorder_ = dir_.WriteProgram("recorder.sh", kRecorder);
  }

  // Runs kestrano in C:\BBS, with the recorder as COMSPEC or with the
  // program's own interpreter.
  RunResult Run(const std::vector<std::string>& args, bool recorder,
                const std::string& working_directory = "") {
    RunOptions options = InBoard();
    if (!working_directory.empty()) options.working_directory = working_directory;
    options.set["LOG"] = dir_.path() + "/log";
    if (recorder)
      options.set["COMSPEC"] = recorder_;
    else
      options.unset.push_back("COMSPEC");
    options.timeout_seconds = 30;
    RunResult result = RunKestrano(args, options);
    EXPECT_FALSE(result.timed_out);
    return result;
  }
  RunResult RunRecorded(const std::vector<std::string>& args) { return Run(args, true); }
  RunResult RunOwn(const std::vector<std::string>& args) { return Run(args, false); }

  std::string Log() { return dir_.Read("log"); }
  // What the recorder logs for `lines` handed over in `directory`.
  static std::string Logged(const std::string& directory,
                            const std::vector<std::string>& lines) {
    std::string log;
    for (const std::string& line : lines) log += directory + "|" + line + "\n";
    return log;
  }
  static std::string Report(const std::string& list, const std::string& number,
                            const std::string& name) {
    return "\r\nCreating " + list + " for File Area # " + number + " \r\n" + name + "\r\n";
  }

  std::string recorder_;
};

TEST_F(AreaRunTest, TypicalRunHandsEachAreasCommandsOverInItsDirectory) {
  std::string a3 = dir_.MakeDirectory("c/BBS/FILES/A3");
  dir_.MakeDirectory("c/BBS/FILES/A4");
  std::string a5 = dir_.MakeDirectory("d/FILES/A5");
  Configure("y", "LIST1", "LIST2 /S");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A2", "FILES2.TXT"},
         {"Area Three", "C:\\BBS\\FILES\\A3", "FILES3.TXT"},
         {"CD-ROM Four", "C:\\BBS\\FILES\\A4", "FILES4.TXT", 1},
         {"Area Five", "D:\\FILES\\A5", "FILES5.TXT"},
         {"Six", "C:\\BBS\\FILES\\A6", "FILES6.TXT"}});

  RunResult result = RunRecorded({"3", "5"});

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Log(), Logged(a3, {"LIST1 FILES3.TXT", "LIST2 /S FILES3.TXT", "DEL FILES.BK$"}) +
                       Logged(a5, {"LIST1 FILES5.TXT", "LIST2 /S FILES5.TXT", "DEL FILES.BK$"}));
  // The report lines stand between the commands' own output, as written.
  EXPECT_EQ(AfterBanner(result.out),
            Report("FILES3.TXT", "3", "Area Three") +
                "ran LIST1 FILES3.TXT\nran LIST2 /S FILES3.TXT\nran DEL FILES.BK$\n" +
                Report("FILES5.TXT", "5", "Area Five") +
                "ran LIST1 FILES5.TXT\nran LIST2 /S FILES5.TXT\nran DEL FILES.BK$\n");
}

TEST_F(AreaRunTest, PurgeSwitchOffHandsNoDeletionOver) {
  std::string a1 = dir_.MakeDirectory("c/BBS/FILES/A1");
  Configure("N", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"}});
  RunRecorded({"1"});
  EXPECT_EQ(Log(), Logged(a1, {"LIST1 FILES1.TXT", "LIST2 FILES1.TXT"}));
}

// A missing directory, a missing drive, a drive-less path, a record past
// the end: the commands run only in their own area's directory, and the
// message names the list file of the last area that got as far as its own.
TEST_F(AreaRunTest, AnAreaWhoseDirectoryCannotBeEnteredRunsNothing) {
  std::string a1 = dir_.MakeDirectory("c/BBS/FILES/A1");
  std::string a4 = dir_.MakeDirectory("d/A4");
  dir_.MakeDirectory("c/BBS/FILES/A6");
  Configure("Y", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\GONE", "FILES2.TXT"},
         {"Three", "E:\\FILES", "FILES3.TXT"},
         {"Four", "D:\\A4", "FILES4.TXT"},
         {"Five", "  ", "FILES5.TXT"},
         {"Six", "\\BBS\\FILES\\A6", "FILES6.TXT"}});

  RunResult result = RunRecorded({"1", "7"});

  EXPECT_EQ(result.status, 1);
  // Area 6 names no drive: its directory is taken on the current drive, D.
  EXPECT_EQ(Log(), Logged(a1, {"LIST1 FILES1.TXT", "LIST2 FILES1.TXT", "DEL FILES.BK$"}) +
                       Logged(a4, {"LIST1 FILES4.TXT", "LIST2 FILES4.TXT", "DEL FILES.BK$"}));
  EXPECT_EQ(AfterBanner(result.out),
            Report("FILES1.TXT", "1", "One") +
                "ran LIST1 FILES1.TXT\nran LIST2 FILES1.TXT\nran DEL FILES.BK$\n"
                "File Not Found - FILES1.TXT\r\n"     // area 2: no directory
                "File Not Found - FILES1.TXT\r\n" +   // area 3: no drive E
                Report("FILES4.TXT", "4", "Four") +
                "ran LIST1 FILES4.TXT\nran LIST2 FILES4.TXT\nran DEL FILES.BK$\n"
                "File Not Found - FILES4.TXT\r\n"     // area 5: a blank path
                "File Not Found - FILES4.TXT\r\n"     // area 6: no \BBS on D
                "File Not Found - FILES4.TXT\r\n");   // area 7: past the end
  // One line for each failed area, with its number and why.
  EXPECT_EQ(result.err,
            "kestrano: area 2: no such directory: C:\\BBS\\FILES\\GONE (" + c_ +
                "/BBS/FILES/GONE)\n"
                "kestrano: area 3: no such drive: E:\n"
                "kestrano: area 5: the area path is empty or only blanks and tabs: no "
                "directory to run the commands in\n"
                "kestrano: area 6: no such directory: \\BBS\\FILES\\A6 (" +
                d_ + "/BBS/FILES/A6)\n"
                "kestrano: area 7: the area path is empty or only blanks and tabs: no "
                "directory to run the commands in\n");
}

// Why a directory could not be entered, with the host path tried.
TEST_F(AreaRunTest, AnAreaDirectoryThatIsNoDirectorySaysWhy) {
  dir_.Write("c/BBS/FILES/A.TXT", "a file");
  dir_.MakeDirectory("c/BBS/FILES/LOCKED");
  chmod((c_ + "/BBS/FILES/LOCKED").c_str(), 0);
  Configure("Y", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\A.TXT", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A.TXT\\SUB", "FILES2.TXT"},
         {"Three", "C:\\BBS\\FILES\\LOCKED", "FILES3.TXT"}});
  RunResult result = RunRecorded({"1", "3"});
  chmod((c_ + "/BBS/FILES/LOCKED").c_str(), 0755);
  EXPECT_EQ(result.status, 1);
  // Root enters any directory.
  bool root = geteuid() == 0;
  std::string locked = c_ + "/BBS/FILES/LOCKED";
  EXPECT_EQ(Log(), root ? Logged(locked, {"LIST1 FILES3.TXT", "LIST2 FILES3.TXT",
                                           "DEL FILES.BK$"})
                        : "");
  std::string file = c_ + "/BBS/FILES/A.TXT";
  std::string expected =
      "kestrano: area 1: not a directory: C:\\BBS\\FILES\\A.TXT (" + file + ")\n"
      "kestrano: area 2: not a directory: C:\\BBS\\FILES\\A.TXT\\SUB (" + file +
      "/SUB)\n";
  if (!root)
    expected += "kestrano: area 3: cannot enter directory: C:\\BBS\\FILES\\LOCKED (" +
                locked + ": Permission denied)\n";
  EXPECT_EQ(result.err, expected);
}

TEST_F(AreaRunTest, AFirstAreaThatFailsBeforeItsListFileNamesNothing) {
  Configure("Y", "LIST1", "LIST2");
  Areas({{"One", "C:\\NOWHERE", "FILES1.TXT"}});
  RunResult result = RunRecorded({"1"});
  EXPECT_EQ(AfterBanner(result.out), "File Not Found - \r\n");
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaRunTest, FieldsWithoutNulFailTheirArea) {
  std::string a1 = dir_.MakeDirectory("c/BBS/FILES/A1");
  std::string sub = dir_.MakeDirectory("c/BBS/FILES/A2/SUB");
  std::string a5 = dir_.MakeDirectory("c/BBS/FILES/A5");
  Configure("N", "LIST1", "LIST2");
  std::string database = MakeDatabase({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
                                       {"Two", "C:\\BBS\\FILES\\A2", "FILES2.TXT"},
                                       {"Three", "SUB", "FILES3.TXT"},
                                       {"Four", "C:\\BBS\\FILES\\A1", "FILES4.TXT"},
                                       {"Five", "C:\\BBS\\FILES\\A5", "FILES5.TXT"},
                                       {"Six", "C:\\BBS\\FILES\\A1", "FILES6.TXT"}});
  FillFieldWithoutNul(database, 2, kListFileName);
  FillFieldWithoutNul(database, 4, kAreaPath);
  FillFieldWithoutNul(database, 6, kAreaName);
  Database(database);

  RunResult result = RunRecorded({"1", "6"});

  // Area 2 changed into its directory before its list-file name failed, so
  // area 3's relative path is taken from there.
  EXPECT_EQ(Log(), Logged(a1, {"LIST1 FILES1.TXT", "LIST2 FILES1.TXT"}) +
                       Logged(sub, {"LIST1 FILES3.TXT", "LIST2 FILES3.TXT"}) +
                       Logged(a5, {"LIST1 FILES5.TXT", "LIST2 FILES5.TXT"}));
  EXPECT_EQ(AfterBanner(result.out),
            Report("FILES1.TXT", "1", "One") +
                "ran LIST1 FILES1.TXT\nran LIST2 FILES1.TXT\n"
                "File Not Found - FILES1.TXT\r\n" +
                Report("FILES3.TXT", "3", "Three") +
                "ran LIST1 FILES3.TXT\nran LIST2 FILES3.TXT\n"
                "File Not Found - FILES3.TXT\r\n" +
                Report("FILES5.TXT", "5", "Five") +
                "ran LIST1 FILES5.TXT\nran LIST2 FILES5.TXT\n"
                "File Not Found - FILES5.TXT\r\n");
}

TEST_F(AreaRunTest, CommandLinesOf124CharactersRunAnd125Fail) {
  std::string a1 = dir_.MakeDirectory("c/BBS/FILES/A1");
  std::string a2 = dir_.MakeDirectory("c/BBS/FILES/A2");
  std::string first(43, 'F'), second(44, 'S');
  std::string list80(76, 'L'), list79(75, 'M');
  list80 += ".TXT";
  list79 += ".TXT";
  Configure("Y", first, second);
  Areas({{"One", "C:\\BBS\\FILES\\A1", list80}, {"Two", "C:\\BBS\\FILES\\A2", list79}});

  RunResult result = RunRecorded({"1", "2"});

  // Area 1: the first line has 124 characters, the second 125, which fails
  // and leaves the deletion undone.  Area 2: 123 and 124.
  EXPECT_EQ(Log(), Logged(a1, {first + " " + list80}) +
                       Logged(a2, {first + " " + list79, second + " " + list79,
                                   "DEL FILES.BK$"}));
  // The long name wraps onto a line of its own.
  EXPECT_NE(result.out.find("\nFile Not Found - \r\n" + list80 + "\r\n"),
            std::string::npos);
  EXPECT_EQ(result.out.find("File Not Found - " + list79), std::string::npos);
}

TEST_F(AreaRunTest, EmptyCommandIsNoCommandAndCountsAsSucceeded) {
  // An empty first command, or one of blanks alone, is handed over to no
  // interpreter (not even as " FILES1.TXT"), and the purge still runs.
  for (const std::string empty : {"", "  \t "}) {
    SCOPED_TRACE("\"" + empty + "\"");
    std::string a1 = dir_.MakeDirectory("c/BBS/FILES/A1");
    dir_.Write("c/BBS/FILES/A1/FILES.BK$", "old");
    dir_.Write("log", "");
    Configure("Y", empty, "LIST2");
    Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"}});
    RunResult result = RunRecorded({"1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Log(), Logged(a1, {"LIST2 FILES1.TXT", "DEL FILES.BK$"}));
  }
}

TEST_F(AreaRunTest, ComspecNamingNothingRunnableFailsEveryCommand) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A2");
  dir_.MakeDirectory("not-a-program");
  chmod(dir_.Write("not-executable", "#!/bin/sh\n").c_str(), 0644);
  Configure("Y", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A2", "FILES2.TXT"}});
  for (const char* comspec : {"missing", "not-a-program", "not-executable"}) {
    RunOptions options;
    options.working_directory = board_;
    options.set["KESTRANO_DRIVES"] = "C=" + c_;
    options.set["COMSPEC"] = dir_.path() + "/" + comspec;
    RunResult result = RunKestrano({"1", "2"}, options);
    EXPECT_EQ(result.status, 1) << comspec;
    // Drive and directory changes are the program's own and still work.
    EXPECT_EQ(AfterBanner(result.out),
              Report("FILES1.TXT", "1", "One") + "File Not Found - FILES1.TXT\r\n" +
                  Report("FILES2.TXT", "2", "Two") + "File Not Found - FILES2.TXT\r\n")
        << comspec;
    for (const char* area : {"1", "2"})
      EXPECT_NE(result.err.find(std::string("kestrano: area ") + area +
                                ": FILES.BK$ kept: the first command: command "
                                "interpreter cannot be started: " +
                                dir_.path() + "/" + comspec + " ("),
                std::string::npos)
          << result.err;
  }
}

// ---- The program's own interpreter ----

TEST_F(AreaRunTest, OwnInterpreterRunsRealCommandsInTheAreasDirectories) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A2");
  dir_.MakeDirectory("c/BBS/FILES/A3");
  dir_.MakeDirectory("d/FILES/A4");
  dir_.MakeDirectory("d/FILES/A5/FILES.BK$");
  dir_.Write("c/BBS/FILES/A1/files.bk$", "old");
  dir_.Write("c/BBS/FILES/A2/Files.Bk$", "cd-rom: stays");
  dir_.Write("c/BBS/FILES/A3/FILES.BK$", "out of range: stays");
  dir_.Write("d/FILES/A4/FILES.BK$", "old");
  dir_.Write("c/BBS/FILES.BK$", "board root: stays");
  dir_.Write("kept", "the target of a link");
  symlink((dir_.path() + "/kept").c_str(), (d_ + "/FILES/A4/files.BK$").c_str());
  Configure("y", "touch MARK", "ls >");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A2", "FILES2.TXT", 1},
         {"Three", "C:\\BBS\\FILES\\A3", "FILES3.TXT"},
         {"Four", "D:\\FILES\\A4", "FILES4.TXT"},
         {"Five", "d:\\files\\a5", "FILES5.TXT"}});

  RunResult result = RunOwn({"4"});
  ASSERT_EQ(result.status, 0);
  result = RunOwn({"5"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "kestrano: area 5: FILES.BK$: a directory, not deleted\n");
  result = RunOwn({"1", "2"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");

  // The two commands ran in each processed area, one after the other.
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A1/FILES1.TXT"), "FILES1.TXT\nMARK\nfiles.bk$\n");
  EXPECT_EQ(dir_.Read("d/FILES/A4/FILES4.TXT"), "FILES.BK$\nFILES4.TXT\nMARK\nfiles.BK$\n");
  EXPECT_TRUE(dir_.Exists("d/FILES/A5/FILES5.TXT"));
  for (const char* unprocessed : {"c/BBS/FILES/A2/MARK", "c/BBS/FILES/A3/MARK", "c/BBS/MARK"})
    EXPECT_FALSE(dir_.Exists(unprocessed)) << unprocessed;
  // FILES.BK$ went only in processed areas: the first match of the name in
  // any case (a link, not what it points to); never a directory.
  for (const char* gone : {"c/BBS/FILES/A1/files.bk$", "d/FILES/A4/FILES.BK$"})
    EXPECT_FALSE(dir_.Exists(gone)) << gone;
  for (const char* kept : {"c/BBS/FILES/A2/Files.Bk$", "c/BBS/FILES/A3/FILES.BK$",
                           "d/FILES/A4/files.BK$", "d/FILES/A5/FILES.BK$", "c/BBS/FILES.BK$"})
    EXPECT_TRUE(dir_.Exists(kept)) << kept;
  EXPECT_EQ(dir_.Read("kept"), "the target of a link");
}

TEST_F(AreaRunTest, OwnInterpreterTakesTheListFileNameLiterally) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  Configure("N", "touch", "echo made");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "A;touch x"},
         {"Two", "C:\\BBS\\FILES\\A1", "$(touch y)"},
         {"Three", "C:\\BBS\\FILES\\A1", "`touch z` > w 'q"},
         {"Four", "C:\\BBS\\FILES\\A1", "$(id)"}});

  RunResult result = RunOwn({"1", "4"});

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* name : {"A;touch x", "$(touch y)", "`touch z` > w 'q", "$(id)"})
    EXPECT_TRUE(dir_.Exists(std::string("c/BBS/FILES/A1/") + name)) << name;
  for (const char* name : {"x", "y", "z", "w"}) {
    EXPECT_FALSE(dir_.Exists(std::string("c/BBS/FILES/A1/") + name)) << name;
    EXPECT_FALSE(dir_.Exists(std::string("c/BBS/") + name)) << name;
  }
  EXPECT_EQ(AfterBanner(result.out),
            Report("A;touch x", "1", "One") + "made A;touch x\n" +
                Report("$(touch y)", "2", "Two") + "made $(touch y)\n" +
                Report("`touch z` > w 'q", "3", "Three") + "made `touch z` > w 'q\n" +
                Report("$(id)", "4", "Four") + "made $(id)\n");
}

TEST_F(AreaRunTest, OwnInterpreterMeasuresTheLineUnquoted) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A2");
  std::string quotes(80, '\'');
  // "touch", blanks to 43 characters, a blank, 80 quotes: 124 characters,
  // far longer once quoted.  Then 44 and 125.
  Configure("N", "touch" + std::string(38, ' '), "touch" + std::string(39, ' '));
  Areas({{"One", "C:\\BBS\\FILES\\A1", quotes}, {"Two", "C:\\BBS\\FILES\\A2", "B"}});
  RunResult result = RunOwn({"1", "2"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "kestrano: area 1: the second command: the line is 125 characters "
            "long, over the limit of 124; not run\n");
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A1/" + quotes));
  EXPECT_NE(result.out.find("File Not Found - \r\n" + quotes + "\r\n"),
            std::string::npos);
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A2/B"));
}

TEST_F(AreaRunTest, OwnInterpreterNeverRunsAListFileNameAsAProgram) {
  // The empty first command runs nothing: not the name "touch" alone,
  // which would fail for want of an operand.  With the purge on, the
  // backup goes, since both commands succeeded.
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.Write("c/BBS/FILES/A1/FILES.BK$", "old");
  Configure("Y", "", "touch");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "touch"}});
  RunResult result = RunOwn({"1"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // The second command ran: "touch touch".
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A1/touch"));
  EXPECT_FALSE(dir_.Exists("c/BBS/FILES/A1/FILES.BK$"));
  EXPECT_EQ(result.out.find("File Not Found"), std::string::npos);
}

TEST_F(AreaRunTest, OwnInterpreterStartsProgramsAsTheShellWould) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  // A script without "#!" runs as a shell script, as the shell runs it.
  std::string script = dir_.WriteProgram("mark", "touch SCRIPT-RAN \"$1\"\n");
  Configure("Y", "kestrano-no-such-program -x", script);
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"}});

  RunResult result = RunOwn({"1"});

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.find("File Not Found"), std::string::npos);
  // The shell's own message, as if the shell had been asked, and its status.
  EXPECT_NE(result.err.find("kestrano-no-such-program: not found\n"), std::string::npos)
      << result.err;
  EXPECT_TRUE(EndsWith(result.err, "\nkestrano: area 1: FILES.BK$ kept: the first "
                                   "command ended with status 127\n"))
      << result.err;
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A1/SCRIPT-RAN"));
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A1/FILES1.TXT"));
}

TEST_F(AreaRunTest, OwnInterpreterStartsPlainCommandsWithoutTheShell) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  // Says which program started it.
  std::string script = dir_.WriteProgram("parent.sh", "#!/bin/sh\ncat /proc/$PPID/comm\n");
  Configure("N", script, script + " $HOME");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"}});
  RunResult result = RunOwn({"1"});
  EXPECT_EQ(AfterBanner(result.out), Report("FILES1.TXT", "1", "One") + "kestrano\nsh\n");
}

TEST_F(AreaRunTest, CommandsStartWithTheDefaultSignalActions) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  // With SIGPIPE still ignored, yes would complain of a broken pipe.
  Configure("N", "yes | head -n 1 >", "touch");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"}});
  RunResult result = RunOwn({"1"});
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A1/FILES1.TXT"), "y\n");
}

// ---- The finish step ----

TEST_F(AreaRunTest, FinishStepChangesBackToTheBoardRoot) {
  dir_.MakeDirectory("c/AREA1");
  // The last command takes the board root away, so the finish step's
  // directory change fails, and says so.
  Configure("N", "touch", "mv " + c_ + "/BBS " + c_ + "/GONE #");
  Areas({{"One", "C:\\AREA1", "FILES1.TXT"}});
  RunResult result = RunOwn({"1"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(dir_.Exists("c/AREA1/FILES1.TXT"));
  EXPECT_TRUE(dir_.Exists("c/GONE/KESTRANO.CFG"));
  // What was not found is the board root, not area 1's list file.
  EXPECT_EQ(AfterBanner(result.out),
            Report("FILES1.TXT", "1", "One") + "File Not Found - C:\\BBS\r\n");
  EXPECT_EQ(result.err,
            "kestrano: back to the board root C:\\BBS (line 1 of KESTRANO.CFG):"
            " no such directory: C:\\BBS (" + c_ + "/BBS)\n");
}

TEST_F(AreaRunTest, FinishStepWithAnEmptyBoardRootShowsTheDirectory) {
  // The board in the root of drive C: "CD " alone shows where the run is.
  dir_.MakeDirectory("c/FILES/A1");
  dir_.Write("c/KESTRANO.CFG", "\r\nN\r\ntouch\r\ntouch\r\n");
  // Area 2's path is a drive alone: "CD D:" shows that drive's directory.
  dir_.Write("c/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\FILES\\A1", "FILES1.TXT"},
                                                {"Two", "D:", "FILES2.TXT"}}));
  RunResult result = Run({"1", "2"}, false, c_);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(AfterBanner(result.out), Report("FILES1.TXT", "1", "One") + "D:\\\r\n" +
                                         Report("FILES2.TXT", "2", "Two") + "D:\\\r\n");
  EXPECT_TRUE(dir_.Exists("d/FILES2.TXT"));
}

// ---- Signals ----

TEST_F(AreaRunTest, InterruptOfACommandEndsTheRunBySigint) {
  dir_.MakeDirectory("c/BBS/FILES/TRAP");
  dir_.MakeDirectory("c/BBS/FILES/STOP");
  dir_.MakeDirectory("c/BBS/FILES/A3");
  Configure("Y", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\TRAP", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\STOP", "FILES2.TXT"},
         {"Three", "C:\\BBS\\FILES\\A3", "FILES3.TXT"}});

  // The recorder sends SIGINT to its whole process group, as Ctrl-C at the
  // terminal would: in TRAP it catches the signal itself and the run goes
  // on; in STOP it ends by it, and so does the run.
  RunResult result = RunRecorded({"1", "3"});

  EXPECT_TRUE(result.signalled);
  EXPECT_EQ(result.status, 128 + SIGINT);
  std::string a1 = c_ + "/BBS/FILES/TRAP", stop = c_ + "/BBS/FILES/STOP";
  EXPECT_EQ(Log(), Logged(a1, {"LIST1 FILES1.TXT", "LIST2 FILES1.TXT", "DEL FILES.BK$"}) +
                       Logged(stop, {"LIST1 FILES2.TXT"}));
  EXPECT_EQ(result.out.find("File Area # 3"), std::string::npos);
}

TEST_F(AreaRunTest, TerminationWhileACommandRunsEndsBothBySigterm) {
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A2");
  Configure("N", "LIST1", "LIST2");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "FILES1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A2", "FILES2.TXT"}});

  // A COMSPEC that has its parent, the program, terminated, then sleeps.
  recorder_ = dir_.WriteProgram("terminator.sh", "#!/bin/sh\nkill -TERM $PPID\nexec sleep 20\n");
  double start = MonotonicSeconds();
  RunResult result = RunRecorded({"1", "2"});

  EXPECT_TRUE(result.signalled);
  EXPECT_EQ(result.status, 128 + SIGTERM);
  // The sleeping command was ended too: nothing held the output open.
  EXPECT_LT(MonotonicSeconds() - start, 10);
  EXPECT_EQ(result.out.find("File Area # 2"), std::string::npos);
}

}  // namespace
}  // namespace kestrano
