#include "kestrano-list/descriptions.h"

namespace kestrano {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Tabs as blanks: the list lays its columns out by bytes.
std::string Text(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == '\t') c = ' ';
  return result;
}

}  // namespace

std::vector<Description> ParseDescriptions(std::string_view bytes) {
  if (size_t end = bytes.find('\x1a'); end != std::string_view::npos)
    bytes = bytes.substr(0, end);
  std::vector<Description> descriptions;
  bool open = false;  // the last description takes continuations
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = TrimEnd(bytes.substr(at, end - at));
    at = end;
    if (at < bytes.size() && bytes[at] == '\r') ++at;
    if (at < bytes.size() && bytes[at] == '\n') ++at;

    if (line.empty()) {
      open = false;
    } else if (IsBlank(line.front()) || line.front() == '|') {
      if (!open) continue;
      line = TrimStart(line);
      if (!line.empty() && line.front() == '|') {
        line.remove_prefix(1);
        if (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
      }
      descriptions.back().lines.push_back(Text(line));
    } else {
      size_t name_end = 0;
      while (name_end < line.size() && !IsBlank(line[name_end])) ++name_end;
      Description description;
      description.name = std::string(line.substr(0, name_end));
      std::string_view first = TrimStart(line.substr(name_end));
      if (!first.empty()) description.lines.push_back(Text(first));
      descriptions.push_back(std::move(description));
      open = true;
    }
  }
  return descriptions;
}

}  // namespace kestrano
