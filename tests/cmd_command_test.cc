// The command line that hands a line to cmd.exe: the sysop's command as
// written, the list-file name as one literal word.
#include "host/common/cmd_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrano {
namespace {

constexpr std::string_view kCmd = "C:\\WINDOWS\\system32\\cmd.exe";
constexpr std::string_view kStart = "\"C:\\WINDOWS\\system32\\cmd.exe\" /D /V:OFF /S /C \"";

// What the command line holds between /C's pair of quotes, for the sysop's
// part `head` and the list-file name after it.
std::string Handed(std::string_view head, std::string_view name) {
  std::string line = std::string(head) + std::string(name);
  CmdCommandLine built = BuildCmdCommandLine(kCmd, line, head.size());
  EXPECT_TRUE(built.built) << line << ": " << built.refusal;
  std::string_view text = built.text;
  if (text.substr(0, kStart.size()) != kStart || text.back() != '"') {
    ADD_FAILURE() << "not a /C line: " << text;
    return "";
  }
  return std::string(text.substr(kStart.size(), text.size() - kStart.size() - 1));
}

TEST(CmdCommandTest, InterpreterSwitchesAndTheLineInOnePairOfQuotes) {
  EXPECT_EQ(BuildCmdCommandLine("C:\\Program Files\\4DOS\\cmd.exe",
                                "LIST FILES.BBS", 5).text,
            "\"C:\\Program Files\\4DOS\\cmd.exe\" /D /V:OFF /S /C \"LIST FILES.BBS\"");
  // The sysop's own command is cmd.exe's to read, whatever it holds: its
  // variables, its quotes, its & and carets.
  for (std::string_view line :
       {"DIR /B & ECHO %PATH% > \"OUT FILE\"", "ECHO ^& (X)", "\"C:\\A B\\X.EXE\"",
        "C:\\A B\\X.EXE", "ECHO \"", "ECHO ^", ""}) {
    EXPECT_EQ(Handed(line, ""), line);
    EXPECT_EQ(BuildCmdCommandLine(kCmd, line, std::string::npos).text,
              std::string(kStart) + std::string(line) + "\"");
  }
  // The tail may be the whole line.
  EXPECT_EQ(Handed("", "A&B"), "\"A&B\"");
}

struct NameCase {
  std::string head;  // the sysop's part, before the name
  std::string name;
  std::string handed;  // what follows the head on the command line
};

TEST(CmdCommandTest, ListFileNameIsQuotedForCmd) {
  const NameCase cases[] = {
      // Plain names pass bare, as DOS passed them.
      {"LIST ", "FILES.BBS", "FILES.BBS"},
      {"LIST ", "C:\\LISTS\\AREA1.LST", "C:\\LISTS\\AREA1.LST"},
      {"LIST ", "FILES.BK$", "FILES.BK$"},
      {"LIST ", "DIR\\", "DIR\\"},
      {"LIST ", "@-#_/:", "@-#_/:"},
      // Syntax of cmd.exe, blanks and separators stand inside quotes.
      {"LIST ", "A B.LST", "\"A B.LST\""},
      {"LIST ", "A&B", "\"A&B\""},
      {"LIST ", "A^B", "\"A^B\""},
      {"LIST ", "(X)", "\"(X)\""},
      {"LIST ", "X)", "\"X)\""},
      {"LIST ", "!PATH!", "\"!PATH!\""},
      {"LIST ", ",;=", "\",;=\""},
      {"LIST ", "A+B", "\"A+B\""},
      {"LIST ", "FILES~1.BBS", "\"FILES~1.BBS\""},
      {"LIST ", "'`[]{}", "\"'`[]{}\""},
      {"LIST ", "\x7f", "\"\x7f\""},
      {"LIST ", "\x8e\x99.LST", "\"\x8e\x99.LST\""},
      {"LIST ", " A ", "\" A \""},
      // Each % stands bare between quoted runs; empty runs need none.
      {"LIST ", "%PATH%", "%\"PATH\"%"},
      {"LIST ", "%", "%"},
      {"LIST ", "%%", "%%"},
      {"LIST ", "50%", "\"50\"%"},
      {"LIST ", "A%%B", "\"A\"%%\"B\""},
      {"LIST ", "%=C:%", "%\"=C:\"%"},
      {"LIST ", "A%PATH:~0,3%B", "\"A\"%\"PATH:~0,3\"%\"B\""},
      {"LIST ", "%A&B%", "%\"A&B\"%"},
      // A % of the sysop's part could pair with a leading % of the name.
      {"LIST %X ", "%PATH%", "\"\"%\"PATH\"%"},
      {"LIST %X ", "%", "\"\"%"},
      {"LIST %X ", "A%", "\"A\"%"},
      {"LIST %X% ", "%Y%", "\"\"%\"Y\"%"},
      // Backslashes before a quote of the quoting are doubled for the C
      // runtime's splitting; others stay as they are.
      {"LIST ", "A B\\", "\"A B\\\\\""},
      {"LIST ", "A B\\\\", "\"A B\\\\\\\\\""},
      {"LIST ", "A\\%B", "\"A\\\\\"%\"B\""},
      {"LIST ", "\\A B\\C", "\"\\A B\\C\""},
      // After a quote the sysop's part leaves open, the name is inside it.
      {"LIST \"Q ", "A&B", "A&B"},
      {"LIST \"Q ", "%PATH%", "\"%\"PATH\"%"},
      {"LIST \"Q ", "A B\\%", "A B\\\\\"%"},
      {"LIST \"Q\" ", "A&B", "\"A&B\""},
      // A caret escapes the next character outside quotes only.
      {"LIST ^\" ", "A&B", "\"A&B\""},
      {"LIST \"^\" ", "A&B", "\"A&B\""},
      {"LIST \"^", "A&B", "A&B"},
      {"LIST ^^", "A&B", "\"A&B\""},
      {"LIST ^", "FILES.BBS", "FILES.BBS"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(Handed(c.head, c.name), c.head + c.handed)
        << "head [" << c.head << "] name [" << c.name << "]";
}

TEST(CmdCommandTest, RefusesWhatCannotReachTheCommandAsWritten) {
  struct Refusal {
    std::string interpreter;
    std::string head;
    std::string name;
    std::string reason;
  };
  const std::string cmd(kCmd);
  const std::string no_name = ", which no Windows name can hold: ";
  const Refusal cases[] = {
      {cmd, "LIST ", "A\"B", "not run, the list-file name holds '\"'" + no_name + "A\"B"},
      {cmd, "LIST ", "A<B", "not run, the list-file name holds '<'" + no_name + "A<B"},
      {cmd, "LIST ", "A>B", "not run, the list-file name holds '>'" + no_name + "A>B"},
      {cmd, "LIST ", "A|B", "not run, the list-file name holds '|'" + no_name + "A|B"},
      {cmd, "LIST ", "*.BBS", "not run, the list-file name holds '*'" + no_name + "*.BBS"},
      {cmd, "LIST ", "A?", "not run, the list-file name holds '?'" + no_name + "A?"},
      {cmd, "LIST ", "A&B|C", "not run, the list-file name holds '|'" + no_name + "A&B|C"},
      {cmd, "LIST ", std::string("A\0B", 3),
       "not run, the list-file name holds a control byte" + no_name + std::string("A\0B", 3)},
      {cmd, "LIST ", "A\tB", "not run, the list-file name holds a control byte" + no_name + "A\tB"},
      {cmd, "LIST ", "A\nB", "not run, the list-file name holds a control byte" + no_name + "A\nB"},
      {cmd, "LIST ", "\x1a", "not run, the list-file name holds a control byte" + no_name + "\x1a"},
      {cmd, "LIST ", "\x1f", "not run, the list-file name holds a control byte" + no_name + "\x1f"},
      // A caret left before the name would take its first quote literally.
      {cmd, "LIST ^", "A&B",
       "not run, the command ends in ^ just before the list-file name: LIST ^A&B"},
      {cmd, "LIST \"\"^", "%A%",
       "not run, the command ends in ^ just before the list-file name: LIST \"\"^%A%"},
      {"C:\\\"CMD\".EXE", "LIST ", "X",
       "not run, the interpreter's name holds a quote: C:\\\"CMD\".EXE"},
  };
  for (const Refusal& c : cases) {
    CmdCommandLine built =
        BuildCmdCommandLine(c.interpreter, c.head + c.name, c.head.size());
    EXPECT_FALSE(built.built) << c.head << c.name;
    EXPECT_EQ(built.text, "");
    EXPECT_EQ(built.refusal, c.reason);
  }
  // The sysop's part is not the name: it may hold what a name may not.
  EXPECT_TRUE(BuildCmdCommandLine(kCmd, "TYPE A.TXT | MORE < CON ", 24).built);
}

// How cmd.exe and the C runtime read a command line, stated apart from the
// quoting above, to check it over every short name of an alphabet that
// holds what matters.

// Whether a % of the name can be taken for a variable reference's own
// delimiter: cmd.exe pairs % signs from the left; a pair whose name holds
// no quote and is not empty is taken for a defined variable (the worst
// case), which uses up both; otherwise the first % stays and the search
// goes on from the second.
bool NamePercentExpanded(std::string_view line, size_t name_from) {
  size_t at = line.find('%');
  while (at != std::string_view::npos) {
    size_t next = line.find('%', at + 1);
    if (next == std::string_view::npos) return false;
    std::string_view between = line.substr(at + 1, next - at - 1);
    if (!between.empty() && between.find('"') == std::string_view::npos) {
      if (at >= name_from || next >= name_from) return true;
      at = line.find('%', next + 1);
    } else {
      at = next;
    }
  }
  return false;
}

// Whether a character of the name that cmd.exe would act on stands outside
// quotes (with a caret outside quotes escaping the next character).
bool NameSyntaxOutsideQuotes(std::string_view line, size_t name_from) {
  bool in_quotes = false;
  bool caret = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (caret) {
      caret = false;
      continue;
    }
    if (c == '"') {
      in_quotes = !in_quotes;
      continue;
    }
    if (in_quotes) continue;
    if (c == '^' && i < name_from) {
      caret = true;
      continue;
    }
    if (i >= name_from && std::string_view("&|<>()^ ,;=!").find(c) != std::string_view::npos)
      return true;
  }
  return false;
}

// One argument as the C runtime splits it, from the start of `text`.
std::string RuntimeArgument(std::string_view text, bool in_quotes) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t backslashes = 0;
    while (i < text.size() && text[i] == '\\') ++backslashes, ++i;
    if (i < text.size() && text[i] == '"') {
      out.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        out += '"';
      } else if (in_quotes && i + 1 < text.size() && text[i + 1] == '"') {
        out += '"';
        ++i;
      } else {
        in_quotes = !in_quotes;
      }
      ++i;
    } else {
      out.append(backslashes, '\\');
      if (i < text.size()) {
        if (!in_quotes && (text[i] == ' ' || text[i] == '\t')) break;
        out += text[i++];
      }
    }
  }
  return out;
}

TEST(CmdCommandTest, EveryShortNameStaysOneLiteralWord) {
  const std::string alphabet = "a &^%\\(!";
  const struct {
    std::string head;
    // Where the C runtime's argument that ends in the name begins, whether
    // it begins inside quotes, and what of the head it holds; npos: the
    // runtime reads the head's quotes differently from cmd.exe (a caret
    // before a quote), so only cmd.exe's reading is checked.
    size_t word;
    bool in_quotes;
    std::string before;
  } heads[] = {
      {"LIST ", 5, false, ""},
      {"LIST \"Q ", 6, true, "Q "},
      {"LIST %X ", 8, false, ""},
      {"LIST \"^\" %", 9, false, "%"},
      {"LIST ^\" %X ", std::string::npos, false, ""},
  };
  std::vector<std::string> names = {""};
  for (size_t length = 1, from = 0; length <= 5; ++length) {
    size_t to = names.size();
    for (size_t n = from; n < to; ++n)
      for (char c : alphabet) names.push_back(names[n] + c);
    from = to;
  }
  for (const auto& h : heads) {
    for (const std::string& name : names) {
      std::string line = Handed(h.head, name);
      ASSERT_FALSE(NamePercentExpanded(line, h.head.size()))
          << "head [" << h.head << "] name [" << name << "]: " << line;
      ASSERT_FALSE(NameSyntaxOutsideQuotes(line, h.head.size()))
          << "head [" << h.head << "] name [" << name << "]: " << line;
      if (h.word == std::string::npos) continue;
      ASSERT_EQ(RuntimeArgument(std::string_view(line).substr(h.word), h.in_quotes),
                h.before + name)
          << "head [" << h.head << "] name [" << name << "]: " << line;
    }
  }
}

}  // namespace
}  // namespace kestrano
