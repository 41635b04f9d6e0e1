// What a command line is to the program's own handling: a drive change,
// CD or CHDIR, DEL or ERASE, or a command for the interpreter.  Every
// system reads a line the same way; what each does with the answer is the
// platform's.
//
// Every function takes `literal_from`, the place where a tail of the line
// begins that came from the area database (std::string::npos: none).  That
// tail is one literal word: it is never taken for a keyword.
#ifndef KESTRANO_DOS_DOS_LINE_H_
#define KESTRANO_DOS_DOS_LINE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrano {

enum class LineAction {
  kDriveChange,      // "X:", blanks may follow
  kChangeDirectory,  // CD or CHDIR with a DOS path
  kShowDirectory,    // CD or CHDIR alone, or with a drive only
  kDelete,           // DEL or ERASE with one name
  kCommand,          // anything else: for the interpreter
};

struct ParsedLine {
  LineAction action = LineAction::kCommand;
  char drive = 0;        // kDriveChange, kShowDirectory: the letter as
                         // written (kShowDirectory: 0 for the current drive)
  std::string argument;  // kChangeDirectory: the path; kDelete: the name
};

// What a line asks of the program's own handling.  Leading blanks are
// skipped.  Keywords are matched in any case.  CD and CHDIR are followed by
// a blank, '\' or '.'; DEL and ERASE by a blank.  The argument runs to the
// end of the line without the blanks around it.  DEL with nothing after it
// is kDelete with an empty argument.
//
// A line with a literal tail is a configured command: it is the program's
// own only when the whole line is one, as DOS writes it: the part before
// the tail is the keyword alone (CD, CHDIR, DEL, ERASE) and its one
// argument is the tail, or the line is a drive alone.  A line with
// anything more before the tail (a second word, "&&", ";", ">") is a
// command for the interpreter.
ParsedLine ParseLine(std::string_view line,
                     size_t literal_from = std::string::npos);

// Blank for DOS and for the shell's word splitting: space or tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a line of `action` may start a program, which may then draw on
// the screen.  Drive changes and CD are always the program's own; DEL is
// too unless an interpreter is named (COMSPEC) to take it.
bool MayStartProgram(LineAction action, bool interpreter_named);

}  // namespace kestrano

#endif  // KESTRANO_DOS_DOS_LINE_H_
