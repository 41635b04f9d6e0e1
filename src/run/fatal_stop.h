// The fatal stop: the end of the program after a failure that the failure
// handler cannot take.
#ifndef KESTRANO_RUN_FATAL_STOP_H_
#define KESTRANO_RUN_FATAL_STOP_H_

#include <string>

#include "run/exit_status.h"

namespace kestrano {

class Console;
class Platform;

inline constexpr int kFatalStopStatus = kExitFatalStop;

// Writes a line end, the report line naming `what` failed and `where`, and a
// line end; when standard input and output are both a terminal, the key
// prompt.  The caller closes its files.  Returns the exit status, 255.
int FatalStop(Platform& platform, Console* console, const std::string& what,
              const std::string& where);

}  // namespace kestrano

#endif  // KESTRANO_RUN_FATAL_STOP_H_
