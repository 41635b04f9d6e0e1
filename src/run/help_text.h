// What `kestrano --help` says below the usage screen on this system: the
// files the program reads, the environment, the exit statuses, the dry run
// and the manual.  One file for each system (help_text-posix.cc,
// help_text-win32.cc).
#ifndef KESTRANO_RUN_HELP_TEXT_H_
#define KESTRANO_RUN_HELP_TEXT_H_

#include <string>
#include <vector>

namespace kestrano {

// The lines, each shorter than a screen line.
std::vector<std::string> HelpLines();

// The end of a line the program writes as text (`kestrano --version`), as
// the system's other programs end theirs.
const char* TextLineEnd();

}  // namespace kestrano

#endif  // KESTRANO_RUN_HELP_TEXT_H_
