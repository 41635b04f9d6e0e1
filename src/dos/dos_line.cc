#include "dos/dos_line.h"

#include <algorithm>

#include "base/ascii.h"

namespace kestrano {
namespace {

// Whether `line` holds `keyword` (upper case) at `at`, in any case.
bool KeywordAt(std::string_view line, size_t at, std::string_view keyword) {
  if (line.size() - at < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i)
    if (AsciiUpper(line[at + i]) != keyword[i]) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

ParsedLine ParseLine(std::string_view line, size_t literal_from) {
  ParsedLine parsed;
  // Only the part the sysop wrote can hold a keyword.
  size_t head_end = std::min(literal_from, line.size());
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;

  if (literal_from != std::string_view::npos && literal_from <= line.size()) {
    // A configured command: the program's own only when it is exactly a
    // keyword, whose one argument is then the literal tail.  Anything more
    // in the sysop's part (a second word, "&&", ">") is the interpreter's.
    std::string_view head = TrimBlanks(line.substr(0, head_end));
    std::string_view tail = line.substr(head_end);
    // Nothing before the tail, or the tail glued to the sysop's last word:
    // no keyword of the program's own.
    if (head.empty() || (!tail.empty() && !IsBlank(line[head_end - 1]) &&
                         !IsBlank(tail.front())))
      return parsed;
    for (std::string_view keyword :
         {std::string_view("CHDIR"), std::string_view("CD"),
          std::string_view("DEL"), std::string_view("ERASE")}) {
      if (head.size() != keyword.size() || !KeywordAt(head, 0, keyword)) continue;
      std::string_view argument = TrimBlanks(tail);
      bool directory = keyword[0] == 'C';
      if (argument.empty()) {
        parsed.action =
            directory ? LineAction::kShowDirectory : LineAction::kDelete;
      } else if (directory && argument.size() == 2 &&
                 IsAsciiLetter(argument[0]) && argument[1] == ':') {
        parsed.action = LineAction::kShowDirectory;
        parsed.drive = argument[0];
      } else {
        parsed.action =
            directory ? LineAction::kChangeDirectory : LineAction::kDelete;
        parsed.argument = std::string(argument);
      }
      return parsed;
    }
    // A drive change: the drive alone, nothing after it.
    if (head.size() == 2 && IsAsciiLetter(head[0]) && head[1] == ':' &&
        TrimBlanks(tail).empty()) {
      parsed.action = LineAction::kDriveChange;
      parsed.drive = head[0];
    }
    return parsed;
  }

  // "X:", blanks may follow.
  if (at + 2 <= head_end && IsAsciiLetter(line[at]) && line[at + 1] == ':' &&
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
    if (path.size() == 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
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

bool MayStartProgram(LineAction action, bool interpreter_named) {
  switch (action) {
    case LineAction::kDriveChange:
    case LineAction::kChangeDirectory:
    case LineAction::kShowDirectory:
      return false;  // always carried out by the program
    case LineAction::kDelete:
      return interpreter_named;
    case LineAction::kCommand:
      break;
  }
  return true;
}

}  // namespace kestrano
