// Signals around a command the program starts, the way system() treats
// them: while the command runs the program ignores SIGINT and SIGQUIT,
// and a command that ended by one of them ends the program by the same
// signal.  SIGINT, SIGQUIT, SIGTERM and SIGHUP that reach the program
// itself end it at once (a command still running gets the signal first and
// is waited for), after the terminal has been put back.  A signal that was
// ignored when the program started stays ignored, in the program and in
// its commands.
#ifndef KESTRANO_PLATFORM_COMMAND_SIGNALS_H_
#define KESTRANO_PLATFORM_COMMAND_SIGNALS_H_

#include <spawn.h>
#include <sys/types.h>

namespace kestrano {

// Sets up a spawn so that the command starts with the signal mask the
// program started with and the default action for every signal the
// program changed.
bool SetCommandSignals(posix_spawnattr_t* attributes);

// Call before starting a command: holds back SIGTERM and SIGHUP, and
// leaves SIGINT and SIGQUIT to the command while it runs.
void EnterCommand();
// Call once the command is started (`child`, or -1 when it could not be):
// signals that end the run are let through again and reach the command
// first.
void CommandStarted(pid_t child);
// Call with the command's wait status once it has ended (or -1 when it
// never started).  Ends the program when the command ended by SIGINT or
// SIGQUIT, or when one came while no command was running; otherwise the
// program's own handling is back in force.
void LeaveCommand(int wait_status);

// Puts the terminal back and ends the program by `signal_number`.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_COMMAND_SIGNALS_H_
