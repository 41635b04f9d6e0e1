// The built program on a pseudo-terminal whose input the user shares with
// it: keys typed ahead during a run reach whoever reads the terminal next,
// a cursor position reply over a slow link is never shown or left in the
// input, a terminal that never answers costs about a second, and the cursor
// a command leaves is taken over before the next command draws, and asked
// for only where something may have moved it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

// A board of `areas` areas on drive C in `dir`, purge off, the two
// commands as given.  Returns the options that run kestrano in its root.
PtyRunOptions MakeBoard(const TempDir& dir, int areas, const std::string& first,
                        const std::string& second) {
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\n" + first + "\r\n" + second + "\r\n");
  std::vector<AreaSpec> specs;
  for (int i = 1; i <= areas; ++i) {
    std::string name = "A" + std::to_string(i);
    dir.MakeDirectory("BBS/FILES/" + name);
    specs.push_back({"Area " + std::to_string(i), "C:\\BBS\\FILES\\" + name, "FILES.LST"});
  }
  dir.Write("BBS/MWORK/FAREA.DAT", MakeDatabase(specs));
  PtyRunOptions options;
  options.working_directory = dir.path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + dir.path();
  options.unset.push_back("COMSPEC");
  return options;
}

// Shell text that prints "[left:HEX]": whatever waits in the terminal's
// input, taken without line editing, within half a second.
const char kLeftInInput[] =
    "stty -icanon -echo min 0 time 5; printf '[left:'; head -c 64 | od -An -tx1 | "
    "tr -d ' \\n'; printf ']'; stty sane";

// A window of 80 by 25 in whose third row the user typed "kestrano ALL",
// and a board for it as MakeBoard makes one.
struct TypedRun {
  TempDir dir;
  VtermScreen screen{25, 80};
  PtyRunOptions options;
  TypedRun(int areas, const std::string& first, const std::string& second) {
    screen.Feed("\x1b[3;1H$ kestrano ALL\r\n");
    options = MakeBoard(dir, areas, first, second);
  }
  PtyRunResult Run() { return RunKestranoInPty(screen, {"ALL"}, options); }
  // The run, then kLeftInInput in the same terminal.
  PtyRunResult RunThenTakeTheInput() {
    options.then = kLeftInInput;
    return Run();
  }
};

// Shell text, run after the program in the same terminal, that prints
// "[read:HEX]": the hex of the first `count` bytes a reader of the terminal
// gets (within a few seconds).
std::string ReaderOf(int count) {
  return "printf '[read:'; timeout --foreground 5 head -c " + std::to_string(count) +
         " | od -An -tx1 | tr -d ' \\n'; printf ']'";
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    hex += digits;
  }
  return hex;
}

// The text of every row, one line each.
std::string ScreenText(const VtermScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) text += screen.RowText(row) + "\n";
  return text;
}

bool ShowsACursorReply(const std::string& text) {
  return std::regex_search(text, std::regex("\\[[0-9]+;[0-9]+R"));
}

// Nothing of a cursor position reply left behind by a run whose `then` was
// kLeftInInput: nothing waiting in the terminal's input, no reply on the
// screen `text`, not even its escape (shown as "^[").
void ExpectNoReplyLeft(const PtyRunResult& result, const std::string& text) {
  EXPECT_NE(result.written.find("[left:]"), std::string::npos) << result.written;
  EXPECT_FALSE(ShowsACursorReply(text)) << text;
  EXPECT_EQ(text.find("^["), std::string::npos) << text;
}

TEST(TerminalInputTest, KeysTypedDuringCommandsAndBetweenAreasReachTheNextReader) {
  TempDir dir;
  VtermScreen screen(25, 80);
  PtyRunOptions options =
      MakeBoard(dir, 3, "printf '<sleep>'; sleep 0.3; true", "true");
  // A whole line while the first area's command sleeps, half a line when
  // the second area's report shows, its end while the third area's
  // command sleeps (the empty keys only pass the third report).
  options.keys = {{"<sleep>", "ls -l\n"}, {"Area 2", "ec"}, {"Area 3", ""}, {"<sleep>", "ho x\n"}};
  options.then = ReaderOf(13);
  PtyRunResult result = RunKestranoInPty(screen, {"ALL"}, options);
  ASSERT_FALSE(result.timed_out) << result.written;
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.written.find("[read:" + Hex("ls -l\necho x\n") + "]"), std::string::npos)
      << result.written;
  // Once keys wait, the cursor is not asked for and is taken to be in the
  // window's bottom row: what the commands and the echo of the keys wrote
  // is still there, each report under it.
  // The terminal echoes keys when it takes them in, which on a loaded
  // machine can come after the second command's first output: "ec" and
  // "<sleep>" share their row in either order.
  std::string text = ScreenText(screen);
  size_t at = 0;
  for (const char* line : {"<sleep>ls -l\n", "Creating FILES.LST for File Area # 2\n",
                           "Area 2\n", "ec<sleep>\n|<sleep>ec\n",
                           "Creating FILES.LST for File Area # 3\n", "Area 3\n",
                           "<sleep>ho x\n"}) {
    std::string wanted = line;
    size_t bar = wanted.find('|');
    size_t found = text.find(wanted.substr(0, bar), at);
    if (found == std::string::npos && bar != std::string::npos)
      found = text.find(wanted.substr(bar + 1), at);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << text;
    at = found;
  }
  EXPECT_FALSE(ShowsACursorReply(text)) << text;
}

TEST(TerminalInputTest, KeysTypedWhileAReplyIsOnItsWayArePutBack) {
  if (!KeysCanBePutBack()) GTEST_SKIP() << "the system lets no keys be put back";
  TempDir dir;
  VtermScreen screen(25, 80);
  PtyRunOptions options = MakeBoard(dir, 2, "true", "true");
  options.answer_delays_ms = {300};
  // Typed as the question goes out, so they come before its reply.
  options.keys = {{"\x1b[6n", "abc\n"}};
  options.then = ReaderOf(4);
  PtyRunResult result = RunKestranoInPty(screen, {"ALL"}, options);
  ASSERT_FALSE(result.timed_out) << result.written;
  EXPECT_NE(result.written.find("[read:" + Hex("abc\n") + "]"), std::string::npos)
      << result.written;
  EXPECT_FALSE(ShowsACursorReply(ScreenText(screen)));
}

TEST(TerminalInputTest, ReplyOverASlowLinkIsWaitedForNeverShownNorLeftInTheInput) {
  // Every answer 350 ms late; or the first two at once, so that the wait
  // is short when the third comes 350 ms late, after it.
  for (const std::vector<int>& delays : {std::vector<int>{350}, std::vector<int>{0, 0, 350}}) {
    SCOPED_TRACE(delays.size());
    // The commands find the terminal as the user had it, with line editing;
    // each writes to it (a rendition reset, which shows nothing), so each is
    // followed by a question.
    const std::string check =
        "stty -a | grep -q -- -icanon && printf RAW; printf '\\033[m'";
    TypedRun run(2, check, check);
    run.options.answer_delays_ms = delays;
    PtyRunResult result = run.RunThenTakeTheInput();
    ASSERT_FALSE(result.timed_out) << result.written;
    EXPECT_EQ(result.status, 0);
    std::string text = ScreenText(run.screen);
    ExpectNoReplyLeft(result, text);
    EXPECT_EQ(text.find("RAW"), std::string::npos) << text;
    // The banner follows the command line, and each report follows the
    // one before: a late reply stood for no position.
    EXPECT_EQ(run.screen.RowText(4), "Kestrano Version 1.0 by Tamsvold");
    EXPECT_EQ(run.screen.RowText(8), "Creating FILES.LST for File Area # 1");
    EXPECT_EQ(run.screen.RowText(9), "Area 1");
    EXPECT_EQ(run.screen.RowText(11), "Creating FILES.LST for File Area # 2");
    EXPECT_EQ(run.screen.RowText(12), "Area 2");
    // At start and after each command but the last, which no output
    // follows.
    EXPECT_EQ(result.questions, 4);
  }
}

TEST(TerminalInputTest, TerminalThatNeverAnswersCostsAboutASecondInAll) {
  TempDir dir;
  PtyRunOptions options = MakeBoard(dir, 20, "true", "true");
  options.then = kLeftInInput;
  VtermScreen answering(25, 80);
  double start = MonotonicSeconds();
  PtyRunResult answered = RunKestranoInPty(answering, {"ALL"}, options);
  double answered_seconds = MonotonicSeconds() - start;
  ASSERT_FALSE(answered.timed_out);

  options.answer = false;
  VtermScreen silent(25, 80);
  start = MonotonicSeconds();
  PtyRunResult result = RunKestranoInPty(silent, {"ALL"}, options);
  double silent_seconds = MonotonicSeconds() - start;
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.questions, 1);
  // Given about a second, not taken for silent at once.
  EXPECT_GE(silent_seconds - answered_seconds, 0.6);
  EXPECT_LT(silent_seconds, answered_seconds + 2.0);
  EXPECT_NE(result.written.find("[left:]"), std::string::npos) << result.written;
  // Taken to stand in the window's bottom row, the run scrolls up from it.
  EXPECT_EQ(silent.RowText(23), "Area 20");
  EXPECT_EQ(silent.RowText(25), "");
}

TEST(TerminalInputTest, CommandAfterOneEndingInTheLastRowStartsInTheRowAbove) {
  TempDir dir;
  VtermScreen screen(25, 80);
  screen.Feed("\x1b[10;1H");
  PtyRunOptions options =
      MakeBoard(dir, 1, "seq 30; printf last; true", "printf second; true");
  PtyRunResult result = RunKestranoInPty(screen, {"1"}, options);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  // The window scrolled up once more, as a line end does, and the last
  // row kept what the first command wrote there.
  EXPECT_EQ(screen.RowText(22), "29");
  EXPECT_EQ(screen.RowText(23), "30");
  EXPECT_EQ(screen.RowText(24), "second");
  EXPECT_EQ(screen.RowText(25), "last");
  // At start and between the two commands; the drive change and CD before
  // the report leave the terminal alone, and after the second command
  // nothing more is written.
  EXPECT_EQ(result.questions, 2);
}

// The terminal is asked where the cursor is only after a command that wrote
// to it or read from it, under any name; one that did neither leaves the
// cursor where the console's own output left it.
TEST(TerminalInputTest, OnlyACommandThatTouchedTheTerminalIsFollowedByAQuestion) {
  struct Case {
    const char* first;
    const char* keys;  // typed once each area's report shows
    // The list file's name comes after each command.
    int questions;     // at start, and after each first command that touched
    const char* row;   // what row 10 then shows (the first command's row)
  };
  const Case cases[] = {
      {"true", "", 1, ""},
      {"sh -c 'ls > x.lst'", "", 1, ""},
      {"echo shown", "", 3, "shown FILES.LST"},
      {"printf through-tty > /dev/tty", "", 3, "through-tty"},
      {"read key; true", "typed\n", 3, "typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TypedRun run(2, c.first, "true");
    if (*c.keys != '\0') run.options.keys = {{"Area 1", c.keys}, {"Area 2", c.keys}};
    PtyRunResult result = run.Run();
    ASSERT_FALSE(result.timed_out) << result.written;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.questions, c.questions) << ScreenText(run.screen);
    EXPECT_EQ(run.screen.RowText(8), "Creating FILES.LST for File Area # 1");
    EXPECT_EQ(run.screen.RowText(9), "Area 1");
    // Nothing the command showed is written over, and the next report
    // follows it.
    std::string text = ScreenText(run.screen);
    EXPECT_EQ(run.screen.RowText(10), c.row) << text;
    EXPECT_NE(text.find("Creating FILES.LST for File Area # 2\nArea 2\n",
                        text.find(std::string(c.row) + "\n")),
              std::string::npos)
        << text;
  }
}

// Where the system gives no watch of the terminal (here an inotify limit of
// 0 in a user namespace of the run's own), the console asks after every
// command, and the screen is the same.
TEST(TerminalInputTest, WithoutAWatchTheConsoleAsksAfterEveryCommand) {
  if (system("unshare -Ur sh -c 'echo 0 > /proc/sys/user/max_inotify_instances' "
             ">/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no user namespace with an inotify limit of its own";
  std::string screens[2];
  int questions[2] = {0, 0};
  for (int watched = 0; watched < 2; ++watched) {
    TypedRun run(2, "true", "true");
    std::vector<std::string> args = {"ALL"};
    if (watched == 0) {
      run.options.program = "/usr/bin/unshare";
      args = {"-Ur", "sh", "-c",
              "echo 0 > /proc/sys/user/max_inotify_instances && exec \"$0\" \"$@\"",
              KestranoBinary(), "ALL"};
    }
    PtyRunResult result = RunKestranoInPty(run.screen, args, run.options);
    ASSERT_FALSE(result.timed_out) << result.written;
    EXPECT_EQ(result.status, 0);
    screens[watched] = ScreenText(run.screen);
    questions[watched] = result.questions;
  }
  // At start, before each report (after the drive change and CD), and
  // between the two commands.
  EXPECT_EQ(questions[0], 5);
  EXPECT_EQ(questions[1], 1);
  EXPECT_EQ(screens[0], screens[1]);
}

// A reply that comes late, twice, or cut short leaves nothing on the
// screen or in the input: the second question's reply 1.5 s late, every
// reply doubled, the second cut short after its ";".
TEST(TerminalInputTest, LateDoubledAndCutShortRepliesLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::vector<int> delays;
    std::function<std::string(const std::string&, size_t)> shape;
  };
  const Case cases[] = {
      {"late", {0, 1500, 0}, nullptr},
      {"doubled", {}, [](const std::string& answer, size_t) { return answer + answer; }},
      {"cut short", {},
       [](const std::string& answer, size_t n) {
         return n == 1 ? answer.substr(0, answer.find(';') + 1) : answer;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each command writes to the terminal (a rendition reset, which shows
    // nothing), so each is followed by a question.
    TypedRun run(2, "printf '\\033[m'", "printf '\\033[m'");
    run.options.answer_delays_ms = c.delays;
    run.options.shape_answer = c.shape;
    PtyRunResult result = run.RunThenTakeTheInput();
    ASSERT_FALSE(result.timed_out) << result.written;
    EXPECT_EQ(result.status, 0);
    std::string text = ScreenText(run.screen);
    ExpectNoReplyLeft(result, text);
    EXPECT_EQ(text.find(";"), std::string::npos) << text;
    // A terminal whose reply never ends is no longer asked: the second
    // report is then written at the window's bottom.
    EXPECT_NE(text.find("\nArea 2\n"), std::string::npos) << text;
  }
}

// A key typed while a command prints: the cursor cannot be asked, and the
// output goes on after a line end from wherever the cursor stands, so the
// command's last rows and the key's echo stay.
TEST(TerminalInputTest, KeyTypedDuringAPrintingCommandOverwritesNothing) {
  // The first area's first command prints, down to the window's bottom.
  TypedRun run(2,
      "case $PWD in */A1) seq 30; printf abcdefghijklmnopqrstuvwxyz; sleep 0.5;; esac; true",
      "true");
  run.options.keys = {{"abcdefghijklmnopqrstuvwxyz", "q"}};
  PtyRunResult result = run.RunThenTakeTheInput();
  ASSERT_FALSE(result.timed_out) << result.written;
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.written.find("[left:71]"), std::string::npos) << result.written;
  // The command scrolled the whole screen and ended in the last row, the
  // key's echo after it; the next report comes in the window above, after
  // a blank row or two.
  std::string text = ScreenText(run.screen);
  EXPECT_EQ(run.screen.RowText(25), "abcdefghijklmnopqrstuvwxyzq") << text;
  EXPECT_NE(text.find("\n29\n30\n\n\nCreating FILES.LST for File Area # 2\nArea 2\n"),
            std::string::npos)
      << text;
}

// A question between the two commands that gets no reply: where the first
// command left the cursor is not known, so after the second (which prints
// nothing) it is not taken to be where the console's output left it, and
// nothing the first command printed is written over.
TEST(TerminalInputTest, CursorNotKnownAfterAnUnansweredQuestionIsNotTakenAsLeft) {
  TypedRun run(2, "case $PWD in */A1) printf 'one\\ntwo\\n';; esac; true", "true");
  // At start at once; the question between the first area's commands is
  // never answered.
  run.options.shape_answer = [](const std::string& answer, size_t n) {
    return n == 1 ? std::string() : answer;
  };
  PtyRunResult result = run.RunThenTakeTheInput();
  ASSERT_FALSE(result.timed_out) << result.written;
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.written.find("[left:]"), std::string::npos) << result.written;
  std::string text = ScreenText(run.screen);
  // The terminal that stopped answering is then taken to have its cursor
  // in the window's bottom row.
  size_t first = text.find("\nArea 1\none\ntwo\n");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("\nCreating FILES.LST for File Area # 2\nArea 2\n", first),
            std::string::npos)
      << text;
}

// Over a link of 100 ms, a first command that prints a line costs one
// question, and the screen is the one of a terminal that answers at once.
TEST(TerminalInputTest, OverASlowLinkAPrintingCommandCostsOneQuestionAndTheSameScreen) {
  std::string screens[2];
  int questions[2] = {0, 0};
  for (int slow = 0; slow < 2; ++slow) {
    TypedRun run(4, "echo printed", "true");
    if (slow == 1) run.options.answer_delays_ms = {100};
    PtyRunResult result = run.Run();
    ASSERT_FALSE(result.timed_out) << result.written;
    EXPECT_EQ(result.status, 0);
    screens[slow] = ScreenText(run.screen);
    questions[slow] = result.questions;
  }
  EXPECT_EQ(screens[1], screens[0]);
  // At start, and after each area's first command.
  EXPECT_EQ(questions[0], 5);
  EXPECT_EQ(questions[1], 5);
}

// Over a link of 100 ms, commands that print nothing cost no round trip:
// the run asks once, at start (it asked 41 times, over four seconds).
TEST(TerminalInputTest, OverASlowLinkSilentCommandsCostNoRoundTrip) {
  TempDir dir;
  VtermScreen screen(25, 80);
  PtyRunOptions options = MakeBoard(dir, 20, "true", "true");
  options.answer_delays_ms = {100};
  double start = MonotonicSeconds();
  PtyRunResult result = RunKestranoInPty(screen, {"ALL"}, options);
  double seconds = MonotonicSeconds() - start;
  ASSERT_FALSE(result.timed_out) << result.written;
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.questions, 1);
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(screen.RowText(23), "Area 20");
}

}  // namespace
}  // namespace kestrano
