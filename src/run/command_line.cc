#include "run/command_line.h"

#include "base/ascii.h"
#include "run/text.h"

namespace kestrano {

std::string CommandLineText(const std::string& command_tail) {
  std::string tail = command_tail.substr(0, 126);
  size_t start = tail.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  size_t end = tail.find_first_of(std::string("\r\0", 2), start);
  return AsciiUpperCase(std::string_view(tail).substr(
      start, end == std::string::npos ? std::string::npos : end - start));
}

ArgWords SplitWords(const std::string& text, size_t wanted) {
  ArgWords words;
  if (wanted > words.size()) wanted = words.size();
  size_t count = 0;
  bool in_word = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      in_word = false;
      continue;
    }
    if (!in_word) {
      if (count == wanted) break;
      ++count;
      in_word = true;
    }
    words[count - 1].push_back(c);
  }
  return words;
}

}  // namespace kestrano
