// The lines the program's own interpreter reads itself: what ParseLine
// makes of a line (drive change, CD, DEL), how the literal tail reaches the
// shell, and the choice between starting a line directly, through the
// shell, or not at all.  Checked by what must hold of every answer, not by
// a second parser: the parse survives being written out again, the tail
// stays one word whatever it holds, and no line that only names the list
// file ever runs.
// Input: the line; a NUL byte in it marks where the literal tail (the
// list-file name) begins and is not part of the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_line.h"
#include "fuzz/fuzz_support.h"
#include "host/common/sh_command.h"

namespace kestrano {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Uppered(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool Same(const ParsedLine& a, const ParsedLine& b) {
  return a.action == b.action && a.drive == b.drive && a.argument == b.argument;
}

// The words of `text` split at blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The same line written the program's way, which must parse the same.
std::string Canonical(const ParsedLine& parsed) {
  switch (parsed.action) {
    case LineAction::kDriveChange:
      return std::string(1, parsed.drive) + ":";
    case LineAction::kChangeDirectory:
      return "CD " + parsed.argument;
    case LineAction::kShowDirectory:
      return parsed.drive == 0 ? "CD" : std::string("CD ") + parsed.drive + ":";
    case LineAction::kDelete:
      return "DEL " + parsed.argument;
    case LineAction::kCommand:
      break;
  }
  return "";
}

void CheckParse(std::string_view line, size_t literal_from) {
  const ParsedLine parsed = ParseLine(line, literal_from);
  const size_t head_end = std::min(literal_from, line.size());
  const std::string_view head = line.substr(0, head_end);

  // The tail is one literal word: a line with nothing before it is a
  // command, however much the tail looks like a keyword or a drive.
  if (Trimmed(head).empty())
    Check(parsed.action == LineAction::kCommand, "a keyword read in the literal tail");
  // Marking a tail can only keep a line from being read as the program's
  // own; what is read with one is read the same without.
  if (parsed.action != LineAction::kCommand)
    Check(Same(parsed, ParseLine(line)), "the literal mark changes the parse");
  // Blanks in front and the case of a to z change nothing but the argument's
  // case.
  const std::string padded = " \t" + std::string(line);
  const size_t padded_from = literal_from == std::string::npos ? literal_from
                                                                : literal_from + 2;
  Check(Same(parsed, ParseLine(padded, padded_from)), "leading blanks change the parse");
  const ParsedLine upper = ParseLine(Uppered(line), literal_from);
  Check(upper.action == parsed.action && upper.drive == Upper(parsed.drive) &&
            upper.argument == Uppered(parsed.argument),
        "the case of a keyword changes the parse");

  // A drive letter and a colon alone, before any tail, change the drive.
  const std::string_view drive = Trimmed(head);
  if (drive.size() == 2 && IsLetter(drive[0]) && drive[1] == ':' && Trimmed(line) == drive)
    Check(parsed.action == LineAction::kDriveChange && parsed.drive == drive[0],
          "a drive alone is no drive change");
  switch (parsed.action) {
    case LineAction::kDriveChange:
      Check(IsLetter(parsed.drive), "a drive that is no letter");
      Check(Trimmed(line) == std::string(1, parsed.drive) + ":", "a drive change with more");
      break;
    case LineAction::kShowDirectory:
      if (parsed.drive != 0) {
        Check(IsLetter(parsed.drive), "a drive that is no letter");
        std::string_view rest = Trimmed(line);
        Check(rest.size() > 2 && rest[rest.size() - 2] == parsed.drive &&
                  rest.back() == ':',
              "CD of a drive that the line does not end with");
      }
      break;
    case LineAction::kChangeDirectory:
    case LineAction::kDelete: {
      // The argument is the rest of the line without the blanks around it.
      const std::string& argument = parsed.argument;
      Check(parsed.action == LineAction::kDelete || !argument.empty(), "CD to nothing");
      Check(Trimmed(argument) == argument, "blanks kept around the argument");
      Check(Trimmed(line).size() >= argument.size() &&
                Trimmed(line).substr(Trimmed(line).size() - argument.size()) == argument,
            "an argument that is not the end of the line");
      // "CD X:" shows a drive's directory; it never changes to "X:".
      if (parsed.action == LineAction::kChangeDirectory)
        Check(!(argument.size() == 2 && IsLetter(argument[0]) && argument[1] == ':'),
              "CD to a drive alone");
      break;
    }
    case LineAction::kCommand:
      return;
  }
  const std::string canonical = Canonical(parsed);
  Check(Same(parsed, ParseLine(canonical)), "the parse does not survive being written out");
}

void CheckShell(std::string_view line, size_t literal_from) {
  // The shell gets the tail as "$1", never as text of its script.
  const size_t head_end = std::min(literal_from, line.size());
  const std::string_view head = line.substr(0, head_end), tail = line.substr(head_end);
  const std::vector<std::string> arguments = ShellArguments(line, literal_from);
  Check(arguments.size() == (tail.empty() ? 3u : 5u), "ShellArguments count");
  Check(arguments[0] == "sh" && arguments[1] == "-c", "ShellArguments start");
  if (tail.empty()) {
    Check(arguments[2] == head, "ShellArguments script");
    return;
  }
  Check(arguments[2] == std::string(head) + "\"$1\"", "the tail is in the script");
  Check(arguments[3] == "sh" && arguments[4] == LiteralWord(tail), "ShellArguments tail");
  // The word names the same file, and never reads as an option.
  const std::string& word = arguments[4];
  Check(word == tail || (tail[0] == '-' && word == "./" + std::string(tail)),
        "LiteralWord names another file");
  Check(word[0] != '-', "LiteralWord reads as an option");
}

void CheckPlan(std::string_view line, size_t literal_from) {
  const StartPlan plan = PlanStart(line, literal_from);
  const size_t head_end = std::min(literal_from, line.size());
  const std::string_view head = line.substr(0, head_end), tail = line.substr(head_end);
  const std::vector<std::string> words = Words(head);
  if (words.empty()) {
    // The list-file name alone never runs.
    Check(plan.kind == StartKind::kNothing || plan.kind == StartKind::kListFileAsCommand,
          "a line of no word before the tail is started");
    if (tail.empty()) Check(plan.kind == StartKind::kNothing, "an empty line is refused");
    if (!Trimmed(tail).empty())
      Check(plan.kind == StartKind::kListFileAsCommand, "the list-file name alone is not refused");
    return;
  }
  Check(plan.kind == StartKind::kDirect || plan.kind == StartKind::kShell,
        "a line with words is not run");
  bool plain = true;
  for (char c : head) plain = plain && (IsBlank(c) || IsShellPlain(c));
  const bool direct = plain && (tail.empty() || IsBlank(head.back())) &&
                      !IsShellBuiltinOrKeyword(words.front());
  Check((plan.kind == StartKind::kDirect) == direct, "PlanStart kind");
  if (plan.kind != StartKind::kDirect) return;
  // Started directly, the words are the head's as the shell splits them,
  // then the tail as one word.
  std::vector<std::string> expected = words;
  if (!tail.empty()) expected.push_back(LiteralWord(tail));
  Check(plan.arguments == expected, "PlanStart arguments");
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t literal_from = input.find('\0');
  std::string line = input;
  if (literal_from != std::string::npos) line.erase(literal_from, 1);

  // Nothing the shell acts on counts as plain.
  for (char c : line)
    if (IsShellPlain(c))
      Check(static_cast<unsigned char>(c) < 128 && !IsBlank(c) &&
                std::string_view("\n'\"\\$`;&|<>()*?[]#~=!{}^").find(c) ==
                    std::string_view::npos,
            "IsShellPlain");

  CheckShell(line, literal_from);
  for (size_t from : {literal_from, std::string::npos}) {
    CheckParse(line, from);
    CheckPlan(line, from);
  }
  return 0;
}
