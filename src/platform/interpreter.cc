#include "platform/interpreter.h"

#include <algorithm>
#include <iterator>

namespace kestrano {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `line` holds `keyword` (upper case) at `at`, in any case.
bool KeywordAt(std::string_view line, size_t at, std::string_view keyword) {
  if (line.size() - at < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i)
    if (Upper(line[at + i]) != keyword[i]) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsShellPlain(char c) {
  if (IsLetter(c) || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '%':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '@':
    case '_':
      return true;
    default:
      return false;
  }
}

ParsedLine ParseLine(std::string_view line, size_t literal_from) {
  ParsedLine parsed;
  // Only the part the sysop wrote can hold a keyword.
  size_t head_end = std::min(literal_from, line.size());
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;

  // "X:", blanks may follow.
  if (at + 2 <= head_end && IsLetter(line[at]) && line[at + 1] == ':' &&
      TrimBlanks(line.substr(at + 2)).empty()) {
    parsed.action = LineAction::kDriveChange;
    parsed.drive = line[at];
    return parsed;
  }

  // CD and CHDIR: a blank, '\' or '.' ends the keyword; '\' and '.' begin
  // the path.
  for (std::string_view keyword : {std::string_view("CHDIR"), std::string_view("CD")}) {
    if (at + keyword.size() > head_end || !KeywordAt(line, at, keyword)) continue;
    size_t after = at + keyword.size();
    if (after < line.size() && !IsBlank(line[after]) && line[after] != '\\' &&
        line[after] != '.')
      continue;
    std::string_view path = TrimBlanks(line.substr(after));
    if (path.size() == 2 && IsLetter(path[0]) && path[1] == ':') {
      // "CD X:" shows drive X's current directory.
      parsed.action = LineAction::kShowDirectory;
      parsed.drive = path[0];
      return parsed;
    }
    parsed.action =
        path.empty() ? LineAction::kShowDirectory : LineAction::kChangeDirectory;
    parsed.argument = std::string(path);
    return parsed;
  }

  // DEL and ERASE: a blank ends the keyword.
  for (std::string_view keyword : {std::string_view("DEL"), std::string_view("ERASE")}) {
    if (at + keyword.size() > head_end || !KeywordAt(line, at, keyword)) continue;
    size_t after = at + keyword.size();
    if (after < line.size() && !IsBlank(line[after])) continue;
    parsed.action = LineAction::kDelete;
    parsed.argument = std::string(TrimBlanks(line.substr(after)));
    return parsed;
  }
  return parsed;
}

std::string LiteralWord(std::string_view tail) {
  if (!tail.empty() && tail.front() == '-') return "./" + std::string(tail);
  return std::string(tail);
}

std::vector<std::string> ShellArguments(std::string_view line,
                                        size_t literal_from) {
  if (literal_from >= line.size()) return {"sh", "-c", std::string(line)};
  return {"sh", "-c", std::string(line.substr(0, literal_from)) + "\"$1\"",
          "sh", LiteralWord(line.substr(literal_from))};
}

bool IsShellBuiltinOrKeyword(std::string_view word) {
  // Sorted, for the binary search.
  static constexpr std::string_view kWords[] = {
      "!", ".", ":", "[", "[[", "]]", "alias", "bg", "bind", "break",
      "builtin", "caller", "case", "cd", "chdir", "command", "compgen",
      "complete", "compopt", "continue", "coproc", "declare", "dirs",
      "disown", "do", "done", "echo", "elif", "else", "enable", "esac",
      "eval", "exec", "exit", "export", "false", "fc", "fg", "fi", "for",
      "function", "getopts", "hash", "help", "history", "if", "in", "jobs",
      "kill", "let", "local", "logout", "mapfile", "popd", "printf", "pushd",
      "pwd", "read", "readarray", "readonly", "return", "select", "set",
      "shift", "shopt", "source", "suspend", "test", "then", "time", "times",
      "trap", "true", "type", "typeset", "ulimit", "umask", "unalias",
      "unset", "until", "wait", "while", "{", "}",
  };
  static_assert(std::is_sorted(std::begin(kWords), std::end(kWords)));
  return std::binary_search(std::begin(kWords), std::end(kWords), word);
}

StartPlan PlanStart(std::string_view line, size_t literal_from) {
  StartPlan plan;
  size_t head_end = std::min(literal_from, line.size());
  std::string_view head = line.substr(0, head_end);
  std::string_view tail = line.substr(head_end);

  std::vector<std::string> words;
  size_t at = 0;
  while (at < head.size()) {
    if (IsBlank(head[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < head.size() && !IsBlank(head[end])) {
      if (!IsShellPlain(head[end])) return plan;  // the shell's to read
      ++end;
    }
    words.emplace_back(head.substr(at, end - at));
    at = end;
  }

  if (words.empty()) {
    plan.kind = tail.empty() ? StartKind::kNothing : StartKind::kListFileAsCommand;
    return plan;
  }
  // A tail glued to the last word would join it; the shell decides that.
  if (!tail.empty() && !IsBlank(head.back())) return plan;
  if (IsShellBuiltinOrKeyword(words.front())) return plan;

  plan.kind = StartKind::kDirect;
  plan.arguments = std::move(words);
  if (!tail.empty()) plan.arguments.push_back(LiteralWord(tail));
  return plan;
}

}  // namespace kestrano
