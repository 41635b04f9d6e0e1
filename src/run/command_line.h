// The command line: CommandLineText and its words.
#ifndef KESTRANO_RUN_COMMAND_LINE_H_
#define KESTRANO_RUN_COMMAND_LINE_H_

#include <array>
#include <cstddef>
#include <string>

namespace kestrano {

// ArgWords: room for 15 words; those the splitter does not reach are empty.
using ArgWords = std::array<std::string, 15>;

// CommandLineText from the command tail: leading blanks dropped, cut at the
// first CR or NUL, a to z upper-cased, at most 126 bytes.
std::string CommandLineText(const std::string& command_tail);

// SplitWords: at most `wanted` words separated by blanks and tabs.
ArgWords SplitWords(const std::string& text, size_t wanted);

}  // namespace kestrano

#endif  // KESTRANO_RUN_COMMAND_LINE_H_
