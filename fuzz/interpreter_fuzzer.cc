// The lines the program's own interpreter reads itself: ParseLine (drive
// change, CD, DEL), how the literal tail reaches the shell, and the choice
// between starting a line directly, through the shell, or not at all.
// Input: the line; a NUL byte in it marks where the literal tail (the
// list-file name) begins and is not part of the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos_line.h"
#include "platform/sh_command.h"

namespace kestrano {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ModelPlain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || std::string_view("%+,-./:@_").find(c) !=
                                       std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

ParsedLine ModelParseLine(std::string_view line, size_t literal_from) {
  ParsedLine parsed;
  size_t head_end = std::min(literal_from, line.size());
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  auto keyword_at = [&](std::string_view keyword) {
    if (at + keyword.size() > head_end) return false;
    for (size_t i = 0; i < keyword.size(); ++i)
      if (Upper(line[at + i]) != keyword[i]) return false;
    return true;
  };
  if (at + 2 <= head_end && IsLetter(line[at]) && line[at + 1] == ':' &&
      Trim(line.substr(at + 2)).empty()) {
    parsed.action = LineAction::kDriveChange;
    parsed.drive = line[at];
    return parsed;
  }
  for (std::string_view keyword : {std::string_view("CHDIR"), std::string_view("CD")}) {
    if (!keyword_at(keyword)) continue;
    size_t after = at + keyword.size();
    if (after < line.size() && !IsBlank(line[after]) && line[after] != '\\' &&
        line[after] != '.')
      continue;
    std::string_view path = Trim(line.substr(after));
    if (path.size() == 2 && IsLetter(path[0]) && path[1] == ':') {
      parsed.action = LineAction::kShowDirectory;  // that drive's directory
      parsed.drive = path[0];
      return parsed;
    }
    parsed.action = path.empty() ? LineAction::kShowDirectory
                                 : LineAction::kChangeDirectory;
    parsed.argument = std::string(path);
    return parsed;
  }
  for (std::string_view keyword : {std::string_view("DEL"), std::string_view("ERASE")}) {
    if (!keyword_at(keyword)) continue;
    size_t after = at + keyword.size();
    if (after < line.size() && !IsBlank(line[after])) continue;
    parsed.action = LineAction::kDelete;
    parsed.argument = std::string(Trim(line.substr(after)));
    return parsed;
  }
  return parsed;
}

void CheckPlan(std::string_view line, size_t literal_from) {
  StartPlan plan = PlanStart(line, literal_from);
  size_t head_end = std::min(literal_from, line.size());
  std::string_view head = line.substr(0, head_end);
  std::string_view tail = line.substr(head_end);
  std::vector<std::string> words;
  bool plain = true;
  for (size_t at = 0; at < head.size();) {
    if (IsBlank(head[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < head.size() && !IsBlank(head[end])) {
      plain = plain && ModelPlain(head[end]);
      ++end;
    }
    words.emplace_back(head.substr(at, end - at));
    at = end;
  }
  if (words.empty()) {
    // Nothing before the tail: the list-file name must never run.
    Check(plan.kind == StartKind::kNothing ||
              plan.kind == StartKind::kListFileAsCommand,
          "a line with only the list-file name is started");
    if (Trim(tail).empty() && tail.empty())
      Check(plan.kind == StartKind::kNothing, "an empty line is refused");
    if (!Trim(tail).empty())
      Check(plan.kind == StartKind::kListFileAsCommand,
            "the list-file name alone is not refused");
    return;
  }
  bool direct = plain && (tail.empty() || IsBlank(head.back())) &&
                !IsShellBuiltinOrKeyword(words.front());
  Check((plan.kind == StartKind::kDirect) == direct, "PlanStart kind");
  if (plan.kind != StartKind::kDirect) {
    Check(plan.kind == StartKind::kShell, "a line with words is not run");
    return;
  }
  if (!tail.empty())
    words.emplace_back(tail[0] == '-' ? "./" + std::string(tail) : std::string(tail));
  Check(plan.arguments == words, "PlanStart arguments");
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t literal_from = input.find('\0');
  std::string line = input;
  if (literal_from != std::string::npos) line.erase(literal_from, 1);

  for (int c = 0; c < 256; ++c)
    Check(IsShellPlain(static_cast<char>(c)) == ModelPlain(static_cast<char>(c)),
          "IsShellPlain");

  // The shell gets the tail as "$1", never as text of its script.
  size_t head_end = std::min(literal_from, line.size());
  std::string tail = line.substr(head_end);
  std::vector<std::string> expected = {"sh", "-c", line.substr(0, head_end)};
  if (!tail.empty()) {
    expected[2] += "\"$1\"";
    expected.push_back("sh");
    expected.push_back(tail[0] == '-' ? "./" + tail : tail);
  }
  Check(ShellArguments(line, literal_from) == expected, "ShellArguments");

  for (size_t from : {literal_from, std::string::npos}) {
    ParsedLine parsed = ParseLine(line, from);
    ParsedLine expected = ModelParseLine(line, from);
    Check(parsed.action == expected.action, "ParseLine action");
    if (parsed.action == LineAction::kDriveChange ||
        parsed.action == LineAction::kShowDirectory)
      Check(parsed.drive == expected.drive, "ParseLine drive");
    if (parsed.action == LineAction::kChangeDirectory ||
        parsed.action == LineAction::kDelete)
      Check(parsed.argument == expected.argument, "ParseLine argument");
    CheckPlan(line, from);
  }
  return 0;
}
