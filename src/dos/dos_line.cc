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

// Whether `text` is a drive alone: a letter and a colon.
bool IsDriveAlone(std::string_view text) {
  return text.size() == 2 && IsAsciiLetter(text[0]) && text[1] == ':';
}

// The line of a keyword with its argument (the blanks around it dropped):
// CD or CHDIR (`directory`), or DEL or ERASE.
ParsedLine KeywordLine(bool directory, std::string_view argument) {
  ParsedLine parsed;
  argument = TrimBlanks(argument);
  if (!directory) {
    parsed.action = LineAction::kDelete;
  } else if (IsDriveAlone(argument)) {
    // "CD X:" shows drive X's current directory.
    parsed.action = LineAction::kShowDirectory;
    parsed.drive = argument[0];
    return parsed;
  } else {
    parsed.action =
        argument.empty() ? LineAction::kShowDirectory : LineAction::kChangeDirectory;
  }
  parsed.argument = std::string(argument);
  return parsed;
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
      return KeywordLine(keyword[0] == 'C', tail);
    }
    // A drive change: the drive alone, nothing after it.
    if (IsDriveAlone(head) && TrimBlanks(tail).empty()) {
      parsed.action = LineAction::kDriveChange;
      parsed.drive = head[0];
    }
    return parsed;
  }

  // "X:", blanks may follow.
  if (IsDriveAlone(TrimBlanks(line))) {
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
    return KeywordLine(true, line.substr(after));
  }

  // DEL and ERASE: a blank ends the keyword.
  for (std::string_view keyword : {std::string_view("DEL"), std::string_view("ERASE")}) {
    if (at + keyword.size() > head_end || !KeywordAt(line, at, keyword)) continue;
    size_t after = at + keyword.size();
    if (after < line.size() && !IsBlank(line[after])) continue;
    return KeywordLine(false, line.substr(after));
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
