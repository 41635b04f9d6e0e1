// POSIX only, as a header: the Windows side (command_signals.cc) is one
// call, declared in host_platform.h.
// Signals around a command the program starts, the way system() treats
// them: while the command runs the program takes no notice of SIGINT and
// SIGQUIT sent to it by a process, and a command that ended by one of them
// ends the program by the same signal.  SIGINT, SIGQUIT, SIGTERM and SIGHUP
// that reach the program itself end it at once (a command still running
// gets the signal first, in every process of its group, and is waited
// for), after the terminal has been put back.  A signal that was ignored
// when the program started stays ignored, in the program and in its
// commands.
//
// Each command runs in a process group of its own, which holds the
// terminal's foreground while the command runs if the program held it when
// the command started; a command stopped from the terminal stops the
// program too, and goes on when the program is continued.
//
// The handlers stay in place for the whole run; around a command only the
// state they look at changes.  A command is started like this:
//
//   EnterCommand();
//   pid_t child = vfork();
//   if (child == 0) { ChildStarted(); execve(...); _exit(127); }
//   CommandStarted(started ? child : -1);   // before a failed child is reaped
//   int status = started ? WaitForCommand(child) : -1;
//   LeaveCommand(status);
#ifndef KESTRANO_HOST_POSIX_COMMAND_SIGNALS_H_
#define KESTRANO_HOST_POSIX_COMMAND_SIGNALS_H_

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace kestrano {

// The controlling terminal (-1: none), whose foreground a command gets
// while it runs.  Call once, before the first command.
void SetCommandTerminal(int fd);

// Call before starting a command: from here on a SIGINT or SIGQUIT that
// comes from the terminal while no command is there to get it is kept, and
// one sent by a process is let pass.
void EnterCommand();

// First thing in the child of vfork, while the program waits in the vfork:
// the child's pid goes where the program's handlers look for the command,
// so that SIGTERM and SIGHUP reach it from the moment the program goes on;
// then the child makes a process group of its own, takes the terminal's
// foreground if the program has it, and takes the signal mask the program
// started with.  A signal that reaches the child before its exec ends it
// as its default action would.  Makes system calls only; writes nothing
// but that pid.
void ChildStarted();

// Call once the command is started (`child`, or -1 when it could not be,
// before that child is reaped): a SIGINT or SIGQUIT from the terminal that
// came before the command existed goes on to it; a child that did not
// start the command gives the terminal back.
void CommandStarted(pid_t child);

// Waits for the started command to end and returns its wait status (-1
// when it cannot be had).  A command stopped from the terminal stops the
// program the same way, and is continued once the program is.  The
// terminal's foreground, if the command had it, is the program's again
// when this returns.
int WaitForCommand(pid_t child);

// Call with the command's wait status once it has ended (or -1 when it
// never started).  Ends the program when the command ended by SIGINT or
// SIGQUIT, or by SIGHUP on a terminal that has been hung up, or when one
// came from the terminal while no command was running; otherwise the
// program's own handling is back in force.
void LeaveCommand(int wait_status);

// Where the run is, for the line EndBySignal writes ("area 3").
void SetSignalPlace(const std::string& place);

// Writes the output gathered so far, puts the terminal back, writes one
// line on standard error that names where the run was and the signal, and
// ends the program by `signal_number`.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_COMMAND_SIGNALS_H_
