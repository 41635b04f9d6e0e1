// The control sequences (ECMA-48, xterm) that put back what a
// TerminalRestore names, for a console that is a terminal.
#ifndef KESTRANO_HOST_COMMON_TERMINAL_RESTORE_SEQUENCE_H_
#define KESTRANO_HOST_COMMON_TERMINAL_RESTORE_SEQUENCE_H_

#include <string>

#include "platform/platform.h"

namespace kestrano {

// The margins reset with the cursor left where it was (saved and restored
// around the reset, which moves it), then the cursor shown; empty for
// nothing to put back.  Whatever part of the console's output has reached
// the terminal, these bytes put it right.
std::string RestoreSequence(const TerminalRestore& restore);

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_TERMINAL_RESTORE_SEQUENCE_H_
