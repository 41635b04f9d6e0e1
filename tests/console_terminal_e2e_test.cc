// The built program in a pseudo-terminal of 80 by 25, its output shown on
// a terminal emulator: the screens as a user sees them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/board.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/usage_text.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

const char kBanner1[] = "Kestrano Version 1.0 by Tamsvold";
const char kBanner2[] = "Tamsvold's File Area List Organizer";
const char kNoConfig1[] = "File Not Found - KESTRANO.CFG";
const char kNoConfig2[] =
    "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!";

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Pieces of a row: text and the PC colour it is shown in.
using Pieces = std::vector<std::pair<std::string, int>>;

// The row holds the pieces from `column` on, each cell in its colour, and
// nothing after them.
void ExpectRow(const VtermScreen& screen, int row, const Pieces& pieces,
               int column = 1) {
  SCOPED_TRACE("row " + std::to_string(row));
  int first = column;
  std::string all;
  for (const auto& [text, colour] : pieces) {
    for (char c : text) {
      VtermCell cell = screen.Cell(row, column);
      EXPECT_EQ(cell.text, std::string(1, c)) << "column " << column;
      EXPECT_EQ(cell.foreground, AnsiColourOf(colour)) << "column " << column;
      ++column;
    }
    all += text;
  }
  // Blanks at the end are cells like the others (checked above); the row's
  // text leaves them out.
  while (!all.empty() && all.back() == ' ') all.pop_back();
  EXPECT_EQ(screen.RowText(row).substr(static_cast<size_t>(first - 1)), all);
}

// The banner's third line, whatever its words: one line in colour 15.
void ExpectNotice(const VtermScreen& screen, int row) {
  std::string notice = screen.RowText(row);
  EXPECT_FALSE(notice.empty());
  EXPECT_EQ(screen.Cell(row, 1).foreground, AnsiColourOf(15));
}

void FillRows(VtermScreen& screen, int last) {
  for (int row = 1; row <= last; ++row)
    screen.Feed(CursorTo(row, 1) + "\x1b[32mold row " + std::to_string(row));
  screen.Feed("\x1b[0m");
}

// Rows 1 to `filled` taken as above, and `typed` at the start of the next
// row, the cursor after it.
void FillRowsAndType(VtermScreen& screen, int filled, const std::string& typed = "") {
  FillRows(screen, filled);
  screen.Feed(CursorTo(filled + 1, 1) + typed);
}

// Standard error to a file in `dir`, so the screen holds the console alone.
std::string ErrorFile(const TempDir& dir) { return dir.path() + "/err.txt"; }

// "kestrano 1" in `dir`, which holds no configuration, with standard error
// to a file there.
PtyRunResult RunOneWithoutConfiguration(VtermScreen& screen, const TempDir& dir,
                                        PtyRunOptions options = {}) {
  options.working_directory = dir.path();
  options.error_file = ErrorFile(dir);
  return RunKestranoInPty(screen, {"1"}, options);
}
const char kNoConfigReason[] =
    "kestrano: cannot open KESTRANO.CFG in the current directory, ";

bool HasColourSequence(const std::string& bytes) {
  return std::regex_search(bytes, std::regex("\x1b\\[[0-9;]*m"));
}

// A temporary directory to run in, and the screen of 80 by 25 the run shows
// on.
class ConsoleTerminalTest : public ::testing::Test {
 protected:
  TempDir dir_;
  VtermScreen screen_{25, 80};
};

TEST_F(ConsoleTerminalTest, UsageScreenLineByLineInItsColours) {
  FillRows(screen_, 25);
  screen_.Feed(CursorTo(25, 9));
  PtyRunResult result =
      RunKestranoInPty(screen_, {}, {.working_directory = dir_.path()});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);

  EXPECT_EQ(screen_.RowText(1), "");
  ExpectRow(screen_, 2, {{kBanner1, 3}});
  ExpectRow(screen_, 3, {{kBanner2, 15}});
  ExpectNotice(screen_, 4);
  EXPECT_EQ(screen_.RowText(5), "");
  ExpectRow(screen_, 6, {{"Usage: ", 10}, {"KESTRANO n1 [n2] [ALL]", 14}});
  EXPECT_EQ(screen_.RowText(7), "");
  ExpectRow(screen_, 8,
            {{"Where n1 is the first File Area to be processed. ", 9}});
  ExpectRow(screen_, 9,
            {{"Where n2 is the last File Area to be processed.", 9}});
  ExpectRow(screen_, 10,
            {{"If a second number is not specified, only File Area n1 will "
              "be processed.",
              9}});
  ExpectRow(screen_, 11, {{"Where ALL is all Non CD-ROM File Areas.", 9}});
  // The clearing reached every row, the last one too.
  for (int row = 12; row <= 25; ++row)
    EXPECT_EQ(screen_.RowText(row), "") << row;
  EXPECT_EQ(screen_.CursorRow(), 12);
  EXPECT_EQ(screen_.CursorColumn(), 1);
  EXPECT_TRUE(screen_.cursor_visible());
  // The screen_ is cleared first, so there is no cursor to take over.
  EXPECT_EQ(result.questions, 0);

  // The shell's prompt afterwards is in colour 9, on black.
  screen_.Feed("$ ");
  EXPECT_EQ(screen_.Cell(12, 1).foreground, AnsiColourOf(9));
  EXPECT_EQ(screen_.Cell(12, 1).background, 0);
}

TEST_F(ConsoleTerminalTest, BannerFollowsTheTextAlreadyOnTheScreen) {
  FillRowsAndType(screen_, 3, "$ kestrano 1");
  PtyRunResult result = RunOneWithoutConfiguration(screen_, dir_);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(dir_.Read("err.txt").rfind(kNoConfigReason, 0), 0u) << dir_.Read("err.txt");
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(screen_.RowText(row), "old row " + std::to_string(row));
  // The banner starts where the cursor stood, after the typed command.
  EXPECT_EQ(screen_.RowText(4), std::string("$ kestrano 1") + kBanner1);
  ExpectRow(screen_, 4, {{kBanner1, 3}}, 13);
  ExpectRow(screen_, 5, {{kBanner2, 15}});
  ExpectNotice(screen_, 6);
  ExpectRow(screen_, 7, {{kNoConfig1, 7}});
  ExpectRow(screen_, 8, {{kNoConfig2, 7}});
  EXPECT_EQ(screen_.CursorRow(), 9);
  EXPECT_EQ(screen_.CursorColumn(), 1);
  // At start only: the line on standard error went to a file, and nothing
  // else wrote to the terminal.
  EXPECT_EQ(result.questions, 1);
}

// The reason on standard error shares the screen: the console's message
// follows it on rows of its own, nothing written over it.
TEST_F(ConsoleTerminalTest, ReasonOnTheSameScreenComesBeforeTheMessage) {
  FillRowsAndType(screen_, 3);
  PtyRunResult result =
      RunKestranoInPty(screen_, {"1"}, {.working_directory = dir_.path()});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 2);
  ExpectRow(screen_, 4, {{kBanner1, 3}});
  std::string reason = std::string(kNoConfigReason) + dir_.path() +
                       ": No such file or directory";
  // The reason from row 7, wrapped at the right edge.
  int row = 7;
  std::string shown;
  while (shown.size() < reason.size() && row < 20)
    shown += screen_.RowText(row++);
  EXPECT_EQ(shown, reason);
  ExpectRow(screen_, row, {{kNoConfig1, 7}});
  ExpectRow(screen_, row + 1, {{kNoConfig2, 7}});
  EXPECT_EQ(screen_.CursorRow(), row + 2);
  EXPECT_EQ(screen_.CursorColumn(), 1);
}

// What a run of "kestrano 1" without a configuration leaves when its
// output begins in row 24 at `column`: status 2, the window scrolled
// `scrolls` times in all, row 25 unchanged.
void ExpectNoConfigRunAtTheBottom(const PtyRunResult& result, const VtermScreen& screen,
                                  int filled, int scrolls, int column,
                                  const std::string& row25) {
  EXPECT_EQ(result.status, 2);
  for (int row = 1; row + scrolls <= filled && row <= 18; ++row)
    EXPECT_EQ(screen.RowText(row), "old row " + std::to_string(row + scrolls));
  EXPECT_EQ(screen.RowText(19), std::string(column - 1, ' ') + kBanner1);
  ExpectRow(screen, 19, {{kBanner1, 3}}, column);
  ExpectRow(screen, 20, {{kBanner2, 15}});
  ExpectNotice(screen, 21);
  ExpectRow(screen, 22, {{kNoConfig1, 7}});
  ExpectRow(screen, 23, {{kNoConfig2, 7}});
  EXPECT_EQ(screen.RowText(24), "");
  EXPECT_EQ(screen.RowText(25), row25);
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST_F(ConsoleTerminalTest, StartWithTheCursorInTheLastRow) {
  FillRowsAndType(screen_, 24, "$ ");
  PtyRunResult result = RunOneWithoutConfiguration(screen_, dir_);
  ASSERT_FALSE(result.timed_out);
  // One scroll to leave the last row, one per line end; the output begins
  // in row 24 in the column where the cursor stood.
  ExpectNoConfigRunAtTheBottom(result, screen_, 24, 6, 3, "$");
  // At start only (standard error goes to a file).
  EXPECT_EQ(result.questions, 1);
}

TEST_F(ConsoleTerminalTest, TerminalThatDoesNotAnswerIsAskedOnceAndGivenUp) {
  FillRowsAndType(screen_, 9);
  PtyRunResult result = RunOneWithoutConfiguration(screen_, dir_, {.answer = false});
  ASSERT_FALSE(result.timed_out);
  // Taken to stand in column 1 of row 24.
  ExpectNoConfigRunAtTheBottom(result, screen_, 9, 5, 1, "");
  EXPECT_EQ(result.questions, 1);
}

TEST_F(ConsoleTerminalTest, RunInTheBackgroundAsksNothingAndIsNotStopped) {
  FillRowsAndType(screen_, 9);
  PtyRunResult result =
      RunOneWithoutConfiguration(screen_, dir_, {.background = true, .timeout_seconds = 10});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.questions, 0);
  ExpectNoConfigRunAtTheBottom(result, screen_, 9, 5, 1, "");
}

TEST_F(ConsoleTerminalTest, NoColorGivesTheScreenWithoutColour) {
  PtyRunResult result = RunKestranoInPty(
      screen_, {},
      {.working_directory = dir_.path(), .set = {{"NO_COLOR", "1"}}});
  ASSERT_FALSE(result.timed_out);
  EXPECT_FALSE(HasColourSequence(result.written));
  EXPECT_EQ(screen_.RowText(2), kBanner1);
  EXPECT_EQ(screen_.Cell(2, 1).foreground, -1);
  EXPECT_EQ(screen_.RowText(6), "Usage: KESTRANO n1 [n2] [ALL]");
}

TEST_F(ConsoleTerminalTest, DumbTerminalGetsNoControlSequence) {
  PtyRunResult result = RunKestranoInPty(
      screen_, {}, {.working_directory = dir_.path(), .set = {{"TERM", "dumb"}}});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.written.find('\x1b'), std::string::npos);
  EXPECT_EQ(screen_.RowText(2), kBanner1);
  EXPECT_EQ(screen_.RowText(6), "Usage: KESTRANO n1 [n2] [ALL]");
  EXPECT_EQ(screen_.RowText(11), "Where ALL is all Non CD-ROM File Areas.");
}

TEST_F(ConsoleTerminalTest, RedirectedOutputStillClearsAndColoursTheTerminal) {
  FillRows(screen_, 25);
  std::string file = dir_.path() + "/out.txt";
  PtyRunResult result = RunKestranoInPty(
      screen_, {}, {.working_directory = dir_.path(), .output_file = file});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_.RowText(row), "") << row;
  screen_.Feed("$ ");
  EXPECT_EQ(screen_.Cell(1, 1).foreground, AnsiColourOf(9));
  // The file holds the texts alone.
  EXPECT_EQ(dir_.Read("out.txt"), kUsageBytes);
}

// With standard error on the same terminal, the program's own messages go
// through the console: inside the scrolling window, row 25 kept, and the
// console knows where they end (no question after them).
TEST_F(ConsoleTerminalTest, MessagesOnTheSameScreenKeepToTheWindow) {
  dir_.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
  std::vector<AreaSpec> specs;
  for (int i = 1; i <= 12; ++i)
    specs.push_back({"Area " + std::to_string(i),
                     "C:\\BBS\\MISSING" + std::to_string(i), "FILES.LST"});
  dir_.Write("BBS/MWORK/FAREA.DAT", MakeDatabase(specs));
  screen_.Feed("\x1b[2J\x1b[25;1HROW25\x1b[20;1H");
  PtyRunResult result = RunKestranoInPty(
      screen_, {"ALL"},
      {.working_directory = dir_.path() + "/BBS",
       .set = {{"KESTRANO_DRIVES", "C=" + dir_.path()}},
       .unset = {"COMSPEC"}});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 1);
  std::string text;
  for (int row = 1; row <= 24; ++row) text += screen_.RowText(row) + "\n";
  EXPECT_EQ(screen_.RowText(25), "ROW25") << text;
  // The last area's message (wrapped at the right edge like any output:
  // it names the host path), then the console's own, in the window's last
  // rows.
  EXPECT_EQ(screen_.RowText(21).rfind("kestrano: area 12: ", 0), 0u) << text;
  EXPECT_EQ(screen_.RowText(23), "File Not Found -") << text;
  EXPECT_EQ(screen_.CursorRow(), 24);
  EXPECT_EQ(screen_.CursorColumn(), 1);
  EXPECT_EQ(result.questions, 1);
}

}  // namespace
}  // namespace kestrano
