// The command line that hands one line to cmd.exe on Windows, as text:
//
//   "INTERPRETER" /D /V:OFF /S /C "LINE"
//
// /D leaves out the AutoRun commands of the registry, /V:OFF turns delayed
// (!NAME!) expansion off whatever the registry says.  With /S, cmd.exe
// takes the text after /C, strips its first character when that is a quote
// and the last quote of its command line, and runs what is left; so the one
// pair of quotes around LINE is always the pair that goes, and the line is
// parsed exactly as written, whatever quotes it holds itself.
//
// The part of the line before `literal_from` is the sysop's own command and
// is passed as written: its %NAME% references, quotes, carets and & are
// cmd.exe's to read.  The tail from `literal_from` (the list-file name, from
// the area database) reaches the command as one literal word.  cmd.exe
// expands %NAME% even inside double quotes and acts on & | ^ < > ( ) and
// blanks outside them, so a name that holds anything but plain characters
// is quoted: each run between % signs in double quotes, each % bare.  Every
// variable name cmd.exe could then find around a % of the name holds a
// quote (or is empty), no variable has such a name, and on a command line
// cmd.exe leaves an undefined %NAME% as it stands; every other character
// stands inside quotes.  For programs that split their command line by the
// C runtime's rules, backslashes just before a quote added here are
// doubled, so they too get the name as written.  Quoting is measured
// against what the sysop's part leaves open: after an open quote the name
// is inside it already, and the quote is closed before each % and opened
// again after it.  A name that begins with % gets an empty pair of quotes
// before it when the sysop's part holds a % that could pair with it.
//
// The limit on a line's length is the caller's, measured on the line as
// built, before this quoting.
//
// Nothing here touches the system; the text is in the line's own bytes,
// for the Windows platform to convert to UTF-16.
#ifndef KESTRANO_HOST_COMMON_CMD_COMMAND_H_
#define KESTRANO_HOST_COMMON_CMD_COMMAND_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrano {

struct CmdCommandLine {
  bool built = false;
  std::string text;     // built: the whole command line for CreateProcessW
  std::string refusal;  // not built: why, for the program's message
};

// Builds the command line that starts `interpreter` (cmd.exe, or what
// COMSPEC names) for `line`, whose tail from `literal_from` is the
// list-file name (std::string::npos: no such tail).  Refused, with the
// reason, when the name holds a character no Windows name can hold (" < >
// | * ? and bytes 0 to 31), when the name must be quoted but the sysop's
// part ends in a caret that would take the first quote for a literal one,
// or when the interpreter's name holds a quote.
CmdCommandLine BuildCmdCommandLine(std::string_view interpreter,
                                   std::string_view line,
                                   size_t literal_from);

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_CMD_COMMAND_H_
