// POSIX only: a terminal keeps what the program changed after it ends; the
// Windows console is put back by its own calls.
// Putting the terminal back at an exit: what the console changed (the
// cursor shown, scroll margins) and the input mode the program set.
#ifndef KESTRANO_HOST_POSIX_TERMINAL_RESTORE_H_
#define KESTRANO_HOST_POSIX_TERMINAL_RESTORE_H_

namespace kestrano {

// Writes the bytes for what Platform::SetTerminalRestore names to the
// terminal and puts back a saved input mode.  Safe to call from a signal handler, and
// more than once.
void RestoreTerminal();

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_TERMINAL_RESTORE_H_
