// The program's own interpreter as text: which lines it carries out
// itself, how the rest reaches /bin/sh, and when a line is started directly.
#include <gtest/gtest.h>

#include "dos/dos_line.h"
#include "host/common/sh_command.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

constexpr size_t kNone = std::string::npos;

struct ParseCase {
  std::string line;
  size_t literal_from;
  LineAction action;
  char drive;
  std::string argument;
};

TEST(InterpreterTest, ParseLineTellsWhatTheProgramCarriesOutItself) {
  const ParseCase cases[] = {
      // Drive changes: a letter and a colon, blanks around it.
      {"C:", kNone, LineAction::kDriveChange, 'C', ""},
      {"d:", kNone, LineAction::kDriveChange, 'd', ""},
      {"  E: \t", kNone, LineAction::kDriveChange, 'E', ""},
      {"C:X", kNone, LineAction::kCommand, 0, ""},
      {"1:", kNone, LineAction::kCommand, 0, ""},
      {"\\B", kNone, LineAction::kCommand, 0, ""},
      {"C", kNone, LineAction::kCommand, 0, ""},
      // CD and CHDIR in any case, ended by a blank, '\' or '.'.
      {"CD C:\\BBS\\FILES", kNone, LineAction::kChangeDirectory, 0, "C:\\BBS\\FILES"},
      {"cd ..", kNone, LineAction::kChangeDirectory, 0, ".."},
      {"Cd\\BBS", kNone, LineAction::kChangeDirectory, 0, "\\BBS"},
      {"CD..", kNone, LineAction::kChangeDirectory, 0, ".."},
      {"chdir   D:\\X  ", kNone, LineAction::kChangeDirectory, 0, "D:\\X"},
      {" CD A B", kNone, LineAction::kChangeDirectory, 0, "A B"},
      {"CD", kNone, LineAction::kShowDirectory, 0, ""},
      {"CD ", kNone, LineAction::kShowDirectory, 0, ""},
      {"chdir\t", kNone, LineAction::kShowDirectory, 0, ""},
      {"CD d: ", kNone, LineAction::kShowDirectory, 'd', ""},
      {"CD D:\\", kNone, LineAction::kChangeDirectory, 0, "D:\\"},
      {"CDROM.EXE", kNone, LineAction::kCommand, 0, ""},
      {"CD/X", kNone, LineAction::kCommand, 0, ""},
      {"XCD C:\\", kNone, LineAction::kCommand, 0, ""},
      // DEL and ERASE, ended by a blank.
      {"DEL FILES.BK$", kNone, LineAction::kDelete, 0, "FILES.BK$"},
      {"erase  C:\\BBS\\OLD.TXT ", kNone, LineAction::kDelete, 0, "C:\\BBS\\OLD.TXT"},
      {"Del", kNone, LineAction::kDelete, 0, ""},
      {"DELTREE X", kNone, LineAction::kCommand, 0, ""},
      {"DEL.EXE X", kNone, LineAction::kCommand, 0, ""},
      {"ERASER", kNone, LineAction::kCommand, 0, ""},
      // A keyword must come from the part before the literal tail...
      {" D:", 1, LineAction::kCommand, 0, ""},
      {" CD X", 1, LineAction::kCommand, 0, ""},
      {"C", 0, LineAction::kCommand, 0, ""},
      {" DEL X", 3, LineAction::kCommand, 0, ""},
      // ...while its argument may be the tail.
      {"CD C:\\X", 3, LineAction::kChangeDirectory, 0, "C:\\X"},
      {"DEL A;touch x", 4, LineAction::kDelete, 0, "A;touch x"},
      {"D: ", 3, LineAction::kDriveChange, 'D', ""},
      // A configured command is the program's own only when the whole line
      // is one built-in: the keyword alone before the tail.
      {"cd sub && ls > A.LST", 15, LineAction::kCommand, 0, ""},
      {"CD C: > A.LST", 8, LineAction::kCommand, 0, ""},
      {"cd ..; ls > A.LST", 12, LineAction::kCommand, 0, ""},
      {"DEL /Q A.LST", 7, LineAction::kCommand, 0, ""},
      {"del x | A.LST", 8, LineAction::kCommand, 0, ""},
      {"D: A.LST", 3, LineAction::kCommand, 0, ""},
      {"CD\\ A.LST", 4, LineAction::kCommand, 0, ""},
      {"CDA.LST", 2, LineAction::kCommand, 0, ""},
      {"CD\\X", 2, LineAction::kCommand, 0, ""},
      {"c:  ", 2, LineAction::kDriveChange, 'c', ""},
      {"CD X", 2, LineAction::kChangeDirectory, 0, "X"},
      {" chdir  SUB", 8, LineAction::kChangeDirectory, 0, "SUB"},
      {"erase  X.LST", 7, LineAction::kDelete, 0, "X.LST"},
      {"CD D:", 3, LineAction::kShowDirectory, 'D', ""},
      {"", kNone, LineAction::kCommand, 0, ""},
  };
  for (const ParseCase& c : cases) {
    ParsedLine parsed = ParseLine(c.line, c.literal_from);
    EXPECT_EQ(parsed.action, c.action) << '"' << c.line << '"';
    EXPECT_EQ(parsed.drive, c.drive) << '"' << c.line << '"';
    EXPECT_EQ(parsed.argument, c.argument) << '"' << c.line << '"';
  }
}

// The real shell takes the list-file name as exactly one literal word,
// whatever the name holds and whatever the command before it leaves open.
TEST(InterpreterTest, ListFileNameReachesTheShellAsOneLiteralWord) {
  TempDir dir;
  const std::string words[] = {
      "A;touch x", "$(touch y)", "`touch z`", "it's", "''", "a b\tc", "a\nb",
      ">out", "x|touch w", "*", "~root", "#c", "a=b", "\\", "\"q\"", "$HOME",
      "!x", "{a,b}", "&", "\xc4\xe9", "x\ntouch v\n",
  };
  for (const std::string& word : words) {
    std::string line = "printf [%s] " + word;
    std::vector<std::string> args = ShellArguments(line, 12);
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "sh");
    RunResult result =
        RunProgram("/bin/sh", {args.begin() + 1, args.end()},
                   {.working_directory = dir.path()});
    EXPECT_EQ(result.out, "[" + word + "]") << word;
  }
  // An open quote or a comment in the command swallows the name; it never
  // becomes shell text of its own.
  for (const std::string command : {"echo '", "echo \"", "true #", "echo"}) {
    std::string line = command + " x\ntouch v\n";
    std::vector<std::string> args = ShellArguments(line, command.size() + 1);
    RunProgram("/bin/sh", {args.begin() + 1, args.end()},
               {.working_directory = dir.path()});
  }
  EXPECT_FALSE(dir.Exists("x") || dir.Exists("y") || dir.Exists("z") ||
               dir.Exists("w") || dir.Exists("v") || dir.Exists("out"));
}

TEST(InterpreterTest, ShellArgumentsPassOnlyTheTailAsAWord) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(ShellArguments("echo $HOME A;B", 11),
            (Args{"sh", "-c", "echo $HOME \"$1\"", "sh", "A;B"}));
  EXPECT_EQ(ShellArguments("echo A;B", kNone), (Args{"sh", "-c", "echo A;B"}));
  EXPECT_EQ(ShellArguments("echo ", 5), (Args{"sh", "-c", "echo "}));
  EXPECT_EQ(ShellArguments(" x y", 1), (Args{"sh", "-c", " \"$1\"", "sh", "x y"}));
  // A name that starts with '-' is the same file, never an option.
  EXPECT_EQ(ShellArguments("sed -i 1d -e1e x", 10),
            (Args{"sh", "-c", "sed -i 1d \"$1\"", "sh", "./-e1e x"}));
  EXPECT_EQ(ShellArguments("wc -", 3), (Args{"sh", "-c", "wc \"$1\"", "sh", "./-"}));
  EXPECT_EQ(ShellArguments("wc x-", 3), (Args{"sh", "-c", "wc \"$1\"", "sh", "x-"}));
}

struct PlanCase {
  std::string line;
  size_t literal_from;
  StartKind kind;
  std::vector<std::string> arguments;
};

TEST(InterpreterTest, PlanStartGoesDirectOnlyWhereTheShellWouldAddNothing) {
  const PlanCase cases[] = {
      {"lister -q FILES.BBS", 10, StartKind::kDirect, {"lister", "-q", "FILES.BBS"}},
      {"  lister\t-q  ", kNone, StartKind::kDirect, {"lister", "-q"}},
      // The tail is one argument whatever it holds, and none when empty.
      {"touch A;touch x", 6, StartKind::kDirect, {"touch", "A;touch x"}},
      {"touch $(id)", 6, StartKind::kDirect, {"touch", "$(id)"}},
      {"touch  a b ", 7, StartKind::kDirect, {"touch", "a b "}},
      {"touch ", 6, StartKind::kDirect, {"touch"}},
      {"sed -i 1d -e1e x", 10, StartKind::kDirect, {"sed", "-i", "1d", "./-e1e x"}},
      {"wc --help", 3, StartKind::kDirect, {"wc", "./--help"}},
      {"./bin/x.sh", kNone, StartKind::kDirect, {"./bin/x.sh"}},
      // Anything the shell acts on in the sysop's part.
      {"lister > x FILES", 11, StartKind::kShell, {}},
      {"a=1 lister FILES", 11, StartKind::kShell, {}},
      {"lister $X FILES", 10, StartKind::kShell, {}},
      {"lister *.txt", kNone, StartKind::kShell, {}},
      {"lister ~/x", kNone, StartKind::kShell, {}},
      {"lister x;y", kNone, StartKind::kShell, {}},
      {"lister 'x'", kNone, StartKind::kShell, {}},
      {"lister \xc4", kNone, StartKind::kShell, {}},
      // Builtins and keywords are the shell's.
      {"echo FILES", 5, StartKind::kShell, {}},
      {"pwd", kNone, StartKind::kShell, {}},
      {"test -f x", kNone, StartKind::kShell, {}},
      {"exit 3", kNone, StartKind::kShell, {}},
      {"if", kNone, StartKind::kShell, {}},
      {". x", kNone, StartKind::kShell, {}},
      {": x", kNone, StartKind::kShell, {}},
      {"ECHO FILES", 5, StartKind::kDirect, {"ECHO", "FILES"}},
      // A tail glued to a word joins it in the shell.
      {"lister FILES", 4, StartKind::kShell, {}},
      // Nothing but blanks.
      {"   ", kNone, StartKind::kNothing, {}},
      {" ", 1, StartKind::kNothing, {}},
      // No command of the sysop's: the list-file name would be the program.
      {" FILES.BBS", 1, StartKind::kListFileAsCommand, {}},
      {"  rm -rf x", 2, StartKind::kListFileAsCommand, {}},
  };
  for (const PlanCase& c : cases) {
    StartPlan plan = PlanStart(c.line, c.literal_from);
    EXPECT_EQ(plan.kind, c.kind) << '"' << c.line << '"';
    EXPECT_EQ(plan.arguments, c.arguments) << '"' << c.line << '"';
  }
}

TEST(InterpreterTest, BuiltinsAndKeywordsAreKnown) {
  for (const char* word : {"cd", "echo", "printf", "kill", "pwd", "read", "exec",
                           "while", "done", "{", "!", "[", "source", "type"})
    EXPECT_TRUE(IsShellBuiltinOrKeyword(word)) << word;
  for (const char* word : {"ls", "Echo", "sh", "env", "", "cdx", "rm"})
    EXPECT_FALSE(IsShellBuiltinOrKeyword(word)) << word;
}

}  // namespace
}  // namespace kestrano
