/*
 * Builds a tail of at most kCommandTailLimit bytes, either by slicing one raw line or by joining
 * words.
 */
#include "dos/command_tail.h"

#include "base/code_page_437.h"

namespace kestrano {

std::string CommandTailOf(std::u16string_view command_line) {
  size_t end;
  if (!command_line.empty() && command_line.front() == u'"') {
    end = command_line.find(u'"', 1);
    // With no closing quote nothing is left for the tail; "a b" c gives end 5 and the tail keeps
    // its blank.
    end = end == std::u16string_view::npos ? command_line.size() : end + 1;
  } else {
    end = command_line.find_first_of(u" \t");
    if (end == std::u16string_view::npos) end = command_line.size();
  }
  std::string tail = Cp437FromUtf16(command_line.substr(end));
  if (tail.size() > kCommandTailLimit) tail.resize(kCommandTailLimit);
  return tail;
}

std::string CommandTailOfWords(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc && tail.size() < kCommandTailLimit; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // The loop tests the size before it appends, so the last word can overshoot.
  if (tail.size() > kCommandTailLimit) tail.resize(kCommandTailLimit);
  return tail;
}

}  // namespace kestrano
