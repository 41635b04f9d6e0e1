// What a damaged or hostile area database can make the built program do,
// run on real boards with real commands: a list-file name that looks like
// an option, area paths that would leave the commands in another area's
// directory, control bytes in the program's own messages and in the
// directory CD prints, a directory swapped for a link while a command
// runs, and a COMSPEC wrapper that takes the list-file name from the
// environment instead of from the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/drive_board.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

// Drive C is the test's directory c, drive D its directory d; the board
// lives in C:\BBS and the program runs there.
// Drive D as well.
class BoardTextTest : public DriveBoardTest {
 protected:
  BoardTextTest() { AddDriveD(); }

  // The purge switch last, off unless asked.
  void Configure(const std::string& first, const std::string& second,
                 const std::string& purge = "N") {
    DriveBoardTest::Configure(purge, first, second);
  }
  RunOptions Options(const std::string& comspec = "") const {
    RunOptions options = InBoard();
    if (comspec.empty())
      options.unset.push_back("COMSPEC");
    else
      options.set["COMSPEC"] = comspec;
    return options;
  }
  // A run that ends with `status` (1: an area failed or a command did not
  // succeed).
  RunResult Run(const std::vector<std::string>& args, int status = 0,
                const std::string& comspec = "") {
    RunResult result = RunKestrano(args, Options(comspec));
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, status) << result.err;
    return result;
  }
  // The first line of a file of the test, without its line end.
  std::string FirstLine(const std::string& relative) const {
    if (!dir_.Exists(relative)) return "(no file " + relative + ")";
    std::string text = dir_.Read(relative);
    return text.substr(0, text.find('\n'));
  }
  // Whether a command made a file PWNED anywhere the run could reach.
  bool Pwned() const {
    for (const char* place : {"PWNED", "c/PWNED", "c/BBS/PWNED", "c/BBS/FILES/PWNED",
                              "c/BBS/FILES/A/PWNED", "d/PWNED"})
      if (dir_.Exists(place)) return true;
    return false;
  }

};

// ---- A list-file name never reads as an option ----

TEST_F(BoardTextTest, AListFileNameStartingWithADashIsNoOption) {
  // GNU sed takes "-e1e touch PWNED" for the script "1e touch PWNED", whose
  // e command runs touch.  The name must reach sed as a file, both when the
  // command is started directly (the first) and through /bin/sh (the
  // second, for its quotes).
  const std::string name = "-e1e touch PWNED";
  dir_.Write("c/BBS/FILES/A/" + name, "old\n");
  // A file named like the first command's script: taken for sed's input
  // once the name has become the script, it has the e command run.
  dir_.Write("c/BBS/FILES/A/1iListed", "bait\n");
  Configure("sed -i 1iListed", "sed -i \"1i Files in this area:\"");
  Areas({{"Dash", "C:\\BBS\\FILES\\A", name}});

  RunResult result = Run({"1"});

  EXPECT_FALSE(Pwned()) << "the list-file name ran a command";
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A/" + name), "Files in this area:\nListed\nold\n");
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A/1iListed"), "bait\n");
  // The console shows the name as the database has it.
  EXPECT_NE(result.out.find("Creating " + name + " for File Area # 1 \r\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.err, "");
}

// ---- No area runs outside its own directory ----

struct PathCase {
  const char* what;
  std::vector<AreaSpec> areas;
  std::vector<std::string> made;     // list files the commands must make
  std::vector<std::string> not_made;  // and those nowhere to be found
  std::string err;                   // all of standard error
};

TEST_F(BoardTextTest, AnAreaRunsOnlyInItsOwnDirectory) {
  // The first command makes the list file where it runs; area 2 follows an
  // area on drive D, whose directory stays the current one when area 2's
  // own change is not made.
  const PathCase cases[] = {
      {"a path of one tab",
       {{"On D", "D:\\A1", "ONE.LST"}, {"Tab", "\t", "TWO.LST"}},
       {"d/A1/ONE.LST"},
       {"d/A1/TWO.LST", "c/BBS/TWO.LST"},
       "kestrano: area 2: the area path is empty or only blanks and tabs: no "
       "directory to run the commands in\n"},
      {"a path of blanks and tabs",
       {{"On D", "D:\\A1", "ONE.LST"}, {"White", " \t \t", "TWO.LST"}},
       {"d/A1/ONE.LST"},
       {"d/A1/TWO.LST", "c/BBS/TWO.LST"},
       "kestrano: area 2: the area path is empty or only blanks and tabs: no "
       "directory to run the commands in\n"},
      // The drive change " C" is no drive change; the CD then changes drive
      // C's directory while drive D stays current.
      {"a blank before another drive",
       {{"On D", "D:\\A1", "ONE.LST"}, {"Blank", " C:\\BBS\\FILES\\B", "TWO.LST"}},
       {"d/A1/ONE.LST"},
       {"d/A1/TWO.LST", "c/BBS/FILES/B/TWO.LST", "c/BBS/TWO.LST"},
       "kestrano: area 2: path on drive C:, but the current drive is D:; not run\n"},
      {"a tab before another drive, in lower case",
       {{"On D", "D:\\A1", "ONE.LST"}, {"Tab", "\tc:\\BBS\\FILES\\B", "TWO.LST"}},
       {"d/A1/ONE.LST"},
       {"d/A1/TWO.LST", "c/BBS/FILES/B/TWO.LST", "c/BBS/TWO.LST"},
       "kestrano: area 2: path on drive C:, but the current drive is D:; not run\n"},
      // A blank before the drive that is current anyway: the area's own
      // directory is entered, and the commands run there.
      {"a blank before the current drive",
       {{"On C", "C:\\BBS\\FILES\\A", "ONE.LST"},
        {"Blank", " C:\\BBS\\FILES\\B", "TWO.LST"}},
       {"c/BBS/FILES/A/ONE.LST", "c/BBS/FILES/B/TWO.LST"},
       {"c/BBS/FILES/A/TWO.LST"},
       ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* directory : {"d/A1", "c/BBS/FILES/A", "c/BBS/FILES/B"}) {
      dir_.MakeDirectory(directory);
      unlink((dir_.path() + "/" + directory + "/ONE.LST").c_str());
      unlink((dir_.path() + "/" + directory + "/TWO.LST").c_str());
    }
    Configure("touch", "true");
    Areas(c.areas);

    bool failed = c.made.size() == 1;
    RunResult result = Run({"1", "2"}, failed ? 1 : 0);

    for (const std::string& made : c.made) EXPECT_TRUE(dir_.Exists(made)) << made;
    for (const std::string& stray : c.not_made)
      EXPECT_FALSE(dir_.Exists(stray)) << stray << ": a command ran outside its area";
    EXPECT_EQ(EndsWith(result.out, "File Not Found - ONE.LST\r\n"), failed) << result.out;
    EXPECT_EQ(result.err, c.err);
  }
}

// ---- The program's own messages carry no control bytes ----

struct MessageCase {
  const char* what;
  std::string first_command;
  AreaSpec area;
  int status;
  std::string err;
};

// Whether a text holds a byte a terminal acts on, besides line feeds.
bool HasControlBytes(const std::string& text) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\n') || byte == 127 || byte == 155) return true;
  }
  return false;
}

TEST_F(BoardTextTest, MessagesShowTheBoardsControlBytesAsHex) {
  // OSC 52 sets the clipboard on terminals that allow it; CSI 2 J clears
  // the screen; byte 155 is a CSI of its own on some terminals.
  dir_.MakeDirectory("c/BBS/FILES/A");
  const MessageCase cases[] = {
      {"a missing directory", "true",
       {"Missing", "C:\\NOPE\x1b]52;c;SGVsbG8=\x07", "A.LST"}, 1,
       "kestrano: area 1: no such directory: C:\\NOPE\\x1B]52;c;SGVsbG8=\\x07 (" +
           c_ + "/NOPE\\x1B]52;c;SGVsbG8=\\x07)\n"},
      {"a list-file name that is a path", "true",
       {"Path", "C:\\BBS\\FILES\\A", "\x1b[2J\x9b" "2J/.LST"}, 1,
       "kestrano: area 1: the list-file name is a path, not a name in the "
       "area's directory: \"\\x1B[2J\\x9B2J/.LST\"; no command run\n"},
      {"a file DEL does not find", "DEL",
       {"Del", "C:\\BBS\\FILES\\A", "\x1b[2J\x7f.LST"}, 0,
       "kestrano: area 1: \\x1B[2J\\x7F.LST: not found, nothing to delete\n"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(c.first_command, "true");
    Areas({c.area});

    RunResult result = Run({"1"}, c.status);

    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(HasControlBytes(result.err));
  }
}

TEST_F(BoardTextTest, TheDirectoryCdPrintsGoesThroughTheConsole) {
  // Area 1 leaves drive C in a directory whose name holds ESC [ 3 1 m; the
  // path of area 2 is the bare drive, whose CD prints that directory.
  const std::string name = "\x1b[31mRED";
  dir_.MakeDirectory("c/BBS/" + name);
  Configure("true", "true");
  Areas({{"Escape", "C:\\BBS\\" + name, "A.LST"}, {"Bare drive", "C:", "B.LST"}});

  // Redirected: the bytes unchanged, with CR LF.
  RunResult redirected = Run({"1", "2"});
  EXPECT_NE(redirected.out.find("\r\nC:\\BBS\\" + name + "\r\n"), std::string::npos)
      << redirected.out;

  // On a terminal: the code page 437 glyph of ESC, not a colour change.
  VtermScreen screen(25, 80);
  PtyRunOptions options;
  options.working_directory = board_;
  options.set["KESTRANO_DRIVES"] = "C=" + c_;
  options.unset.push_back("COMSPEC");
  PtyRunResult run = RunKestranoInPty(screen, {"1", "2"}, options);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  int shown_in = 0;
  for (int row = 1; row <= screen.rows(); ++row)
    if (screen.RowText(row) == "C:\\BBS\\\u2190[31mRED") shown_in = row;
  ASSERT_NE(shown_in, 0) << "the directory is not shown";
  // In the colour in force (the area name's), not in the name's red.
  EXPECT_EQ(screen.Cell(shown_in, 8).foreground, AnsiColourOf(11));
}

// ---- Deletes in the directory the program stands in ----

struct SwapCase {
  const char* what;
  std::string second_command;
  std::string purge;
  std::string victim;  // the file to delete, in both directories
};

TEST_F(BoardTextTest, DeletesHappenInTheDirectoryEnteredEvenWhenItIsSwappedForALink) {
  // While the first command runs, the area's directory A is renamed to
  // MOVED and a link to OTHER put in its place.  The program still stands
  // in the renamed directory, and that is where a bare name is deleted.
  const SwapCase cases[] = {
      {"the purge", "true", "Y", "FILES.BK$"},
      {"the purge, found case-blind", "true", "Y", "files.bk$"},
      {"a configured DEL", "DEL", "N", "OLD.LST"},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.path() + "/c/BBS/FILES");
    dir_.Write("c/BBS/FILES/A/" + c.victim, "backup\n");
    dir_.Write("c/BBS/FILES/OTHER/" + c.victim, "keep\n");
    Configure("mv ../A ../MOVED && ln -s OTHER ../A && true", c.second_command, c.purge);
    Areas({{"Swapped", "C:\\BBS\\FILES\\A", "OLD.LST"}});

    RunResult result = Run({"1"});

    ASSERT_TRUE(dir_.Exists("c/BBS/FILES/MOVED")) << "no swap: " << result.err;
    EXPECT_FALSE(dir_.Exists("c/BBS/FILES/MOVED/" + c.victim)) << "not deleted there";
    EXPECT_TRUE(dir_.Exists("c/BBS/FILES/OTHER/" + c.victim)) << "deleted through the link";
    EXPECT_EQ(result.err, "");
  }
}

// ---- A COMSPEC wrapper knows the list file from the environment ----

// The example wrapper of the documentation, started by a recorder that
// logs the area of every line it is given.
const char kRecorder[] =
    "#!/bin/sh\n"
    "printf '%s|%s\\n' \"${KESTRANO_AREA-}\" \"$2\" >> \"$LOG\"\n"
    "exec \"$WRAPPER\" \"$@\"\n";

std::string ExampleWrapper() {
  return std::string(KESTRANO_SOURCE_DIR) + "/docs/examples/comspec-wrapper";
}

TEST_F(BoardTextTest, AComspecWrapperTakesTheListFileFromTheEnvironment) {
  std::string recorder = dir_.WriteProgram("recorder.sh", kRecorder);
  dir_.Write("c/BBS/FILES/A/FILES.BK$", "backup\n");
  dir_.Write("c/BBS/FILES/B/FILES.BK$", "backup\n");
  Configure("ls -l >", "sed -i \"1i Files in this area:\"", "Y");
  const std::string first = "$(touch PWNED).LST", second = "-e1e touch PWNED";
  Areas({{"Dollar", "C:\\BBS\\FILES\\A", first}, {"Dash", "C:\\BBS\\FILES\\B", second}});
  RunOptions options = Options(recorder);
  options.set["LOG"] = dir_.path() + "/log";
  options.set["WRAPPER"] = ExampleWrapper();

  RunResult result = RunKestrano({"1", "2"}, options);

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(Pwned()) << "the list-file name ran a command";
  EXPECT_EQ(FirstLine("c/BBS/FILES/A/" + first), "Files in this area:");
  EXPECT_EQ(FirstLine("c/BBS/FILES/B/" + second), "Files in this area:");
  EXPECT_FALSE(dir_.Exists("c/BBS/FILES/A/FILES.BK$"));
  EXPECT_FALSE(dir_.Exists("c/BBS/FILES/B/FILES.BK$"));
  // Every line of an area, the purge's too, knows its area.
  std::string expected;
  for (const auto& [area, name] : {std::pair<std::string, std::string>{"1", first},
                                   {"2", second}})
    expected += area + "|ls -l > " + name + "\n" + area +
                "|sed -i \"1i Files in this area:\" " + name + "\n" + area +
                "|DEL FILES.BK$\n";
  EXPECT_EQ(dir_.Read("log"), expected);
}

TEST_F(BoardTextTest, TheExampleWrapperRunsNoListFileNameAsACommand) {
  // Empty commands are no commands: the wrapper gets no line for them.
  dir_.MakeDirectory("c/BBS/FILES/A");
  dir_.Write("c/BBS/FILES/A/touch", "");
  Configure("", "  ");
  Areas({{"Alone", "C:\\BBS\\FILES\\A", "touch"}});
  RunResult result = Run({"1"}, 0, ExampleWrapper());
  EXPECT_EQ(result.err, "");
  // A line that holds the name alone, should one reach it, the wrapper
  // refuses to run (touch would complain of no operand).
  RunOptions options = Options();
  options.working_directory = c_ + "/BBS/FILES/A";
  options.set["KESTRANO_LIST_FILE"] = "touch";
  for (const std::string line : {" touch", "  touch", "touch"}) {
    RunResult alone = RunProgram(ExampleWrapper(), {"/C", line}, options);
    EXPECT_EQ(alone.status, 1) << line;
    EXPECT_EQ(alone.err, "comspec-wrapper: not run: no command and list-file name\n");
  }
}

TEST_F(BoardTextTest, TheDocumentationShowsTheExampleWrapperAsItIs) {
  std::ifstream file(ExampleWrapper());
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 5u);

  // The guide to the configuration, as a code block in a list item: six
  // blanks before a line.
  std::ifstream guide_file(std::string(KESTRANO_SOURCE_DIR) + "/docs/configuration.md");
  std::stringstream guide;
  guide << guide_file.rdbuf();
  std::string block;
  for (const std::string& line : lines)
    block += (line.empty() ? "" : "      " + line) + "\n";
  EXPECT_NE(guide.str().find(block), std::string::npos) << block;

  // The manual page as man renders it, without the comments.
  std::string man = FindProgram("man");
  if (man.empty()) GTEST_SKIP() << "no man";
  RunResult page = RunProgram(
      man, {"-l", std::string(KESTRANO_SOURCE_DIR) + "/docs/kestrano.1"},
      {.set = {{"MANWIDTH", "200"}, {"LC_ALL", "C.UTF-8"}}});
  std::string shown;
  for (const std::string& line : lines)
    if (line.compare(0, 2, "# ") != 0) shown += "              " + line + "\n";
  EXPECT_NE(page.out.find(shown), std::string::npos) << shown;
}

}  // namespace
}  // namespace kestrano
