/*
 * Decides how a command line is started and builds the argument list for it. PlanStart splits the
 * part before the literal tail into words and leaves the line to the shell as soon as something is
 * not plain. A plan for the shell carries no arguments; ShellArguments builds those from the same
 * line and offset. Both ways pass the tail through LiteralWord, so a leading '-' is treated alike.
 */
#include "host/common/sh_command.h"

#include <algorithm>
#include <iterator>

#include "base/ascii.h"
#include "dos/dos_line.h"

namespace kestrano {

bool IsShellPlain(char c) {
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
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

std::string LiteralWord(std::string_view tail) {
  if (!tail.empty() && tail.front() == '-') return "./" + std::string(tail);
  return std::string(tail);
}

std::vector<std::string> ShellArguments(std::string_view line,
                                        size_t literal_from) {
  // Catches npos as well, which substr below would answer by throwing.
  if (literal_from >= line.size()) return {"sh", "-c", std::string(line)};
  // The second "sh" fills $0, so the tail lands in $1: "more a b" with literal_from 5 gives the
  // script more "$1" and the single parameter "a b".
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
  // A word added out of order stops the build; the binary search could miss it.
  static_assert(std::is_sorted(std::begin(kWords), std::end(kWords)));
  return std::binary_search(std::begin(kWords), std::end(kWords), word);
}

StartPlan PlanStart(std::string_view line, size_t literal_from) {
  StartPlan plan;
  // Turns npos into the line's length, which leaves the tail empty.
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
      // The plan is still the default kShell, and the words gathered so far are dropped.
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
  // Only the first word is looked up: "ls if" still starts directly.
  if (IsShellBuiltinOrKeyword(words.front())) return plan;

  plan.kind = StartKind::kDirect;
  plan.arguments = std::move(words);
  if (!tail.empty()) plan.arguments.push_back(LiteralWord(tail));
  return plan;
}

}  // namespace kestrano
