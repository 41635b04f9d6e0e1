// What `kestrano --help` says below the usage screen: the files the
// program reads, the environment, the exit statuses, the dry run and the
// manual.  What differs from system to system comes from one file for
// each (help_text-posix.cc, help_text-win32.cc).
#ifndef KESTRANO_RUN_HELP_TEXT_H_
#define KESTRANO_RUN_HELP_TEXT_H_

#include <string>
#include <vector>

namespace kestrano {

// The lines, each shorter than a screen line.
std::vector<std::string> HelpLines();

// The parts of the lines that are this system's own.
struct SystemHelpText {
  std::vector<std::string> environment;  // the variables, a line each
  std::string last_status;  // the end of the exit statuses: signals, Ctrl-C
  std::string more;         // where the rest is told
};
SystemHelpText SystemHelp();

// The end of a line the program writes as text (`kestrano --version`), as
// the system's other programs end theirs.
const char* TextLineEnd();

}  // namespace kestrano

#endif  // KESTRANO_RUN_HELP_TEXT_H_
