// How the program's own interpreter hands a line to the host's shell
// (/bin/sh), as text: the arguments that start the shell, and when a line
// can be started directly without it.  Nothing here touches the system.
//
// Every function takes `literal_from`, the place where a tail of the line
// begins that came from the area database (std::string::npos: none).  That
// tail is one literal word: it is never taken for a command name, and it
// reaches the shell as a positional parameter, never as shell text.
#ifndef KESTRANO_HOST_COMMON_SH_COMMAND_H_
#define KESTRANO_HOST_COMMON_SH_COMMAND_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

// A character that no shell acts on anywhere in a word: letters, digits
// and "%+,-./:@_".  Every other byte, including blanks and bytes above
// 127, counts as special.
bool IsShellPlain(char c);

// The literal tail as the word a command gets: the same, except that a
// name starting with '-' gets "./" before it, the same file in the
// directory the command runs in, so that no command reads it as an option.
std::string LiteralWord(std::string_view tail);

// The arguments that start /bin/sh for a line, from argv[0]: "sh", "-c",
// the script, and for a non-empty literal tail "sh" and its LiteralWord.
// The script is the line up to `literal_from`, followed by "$1" in double
// quotes when there is a tail: the shell takes the tail as one word
// without ever reading it as shell text, whatever the part before it does
// (an open quote, a comment, a line feed in the tail).
std::vector<std::string> ShellArguments(std::string_view line,
                                        size_t literal_from);

// Whether a word is a shell keyword or builtin (of sh, dash or bash), which
// only the shell can carry out the way the shell does.
bool IsShellBuiltinOrKeyword(std::string_view word);

enum class StartKind {
  kShell,             // through /bin/sh, with ShellArguments
  kDirect,            // started directly with `arguments`, PATH searched
  kNothing,           // the line holds only blanks: nothing to run
  kListFileAsCommand  // the only word is the literal tail: never run
};

struct StartPlan {
  StartKind kind = StartKind::kShell;
  std::vector<std::string> arguments;  // kDirect: argv, from argv[0]
};

// How the program's own interpreter starts a command line.  Directly, as
// the shell would start it, when the part before the literal tail is
// plain words separated by blanks, ends in a blank (or is the whole line),
// and its first word is no shell keyword or builtin; the literal tail, if
// not empty, is then one more argument, as its LiteralWord.  A line with
// no word before the tail would run the list-file name itself as a program
// and is refused.
StartPlan PlanStart(std::string_view line, size_t literal_from);

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_SH_COMMAND_H_
