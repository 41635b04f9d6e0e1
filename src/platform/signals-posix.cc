// Signals: a broken pipe never ends the program.
#include <signal.h>

#include "platform/posix_platform.h"

namespace kestrano {

void PosixPlatform::InstallSignalHandling() { signal(SIGPIPE, SIG_IGN); }

}  // namespace kestrano
