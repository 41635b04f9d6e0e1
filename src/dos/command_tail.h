// The command tail: from words given one by one, or on a system that
// starts a program with one command line (Windows) the text after the
// program's name, as DOS gave it, the blank before the first word
// included.
#ifndef KESTRANO_DOS_COMMAND_TAIL_H_
#define KESTRANO_DOS_COMMAND_TAIL_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrano {

// The longest command tail DOS hands a program, in bytes.
inline constexpr size_t kCommandTailLimit = 126;

// The tail of `command_line`: the program's name is skipped by the rule
// Windows reads it with (in quotes to the next quote when it starts with
// one, else up to the first blank or tab), and the rest is converted to
// code page 437 bytes and cut at kCommandTailLimit.
std::string CommandTailOf(std::u16string_view command_line);

// The words after argv[0], joined with one blank each and cut at
// kCommandTailLimit.
std::string CommandTailOfWords(int argc, const char* const* argv);

}  // namespace kestrano

#endif  // KESTRANO_DOS_COMMAND_TAIL_H_
