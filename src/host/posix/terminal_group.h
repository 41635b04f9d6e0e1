// POSIX only: job control (process groups, SIGTTOU) has no Windows counterpart.
// The terminal's foreground process group, and holding back SIGTTOU, which
// would stop a process in the background that changes the terminal.
// Everything here makes system calls only and is safe in a signal handler
// and in the child of vfork.
#ifndef KESTRANO_HOST_POSIX_TERMINAL_GROUP_H_
#define KESTRANO_HOST_POSIX_TERMINAL_GROUP_H_

#include <signal.h>
#include <sys/types.h>

namespace kestrano {

// The foreground process group of terminal `fd`, or -1 (no terminal, or
// it tells none).
pid_t ForegroundGroup(int fd);

// Whether process group `group` is the foreground of terminal `fd`.
bool InForeground(int fd, pid_t group);

// Whether terminal `fd` is this process's controlling terminal (a session
// id is only told for that one).
bool IsControllingTerminal(int fd);

// Holds SIGTTOU back; `before` gets the signal mask to put back.
void HoldTerminalStop(sigset_t* before);

// SIGTTOU held back while it lives.
class TerminalStopHeld {
 public:
  TerminalStopHeld() { HoldTerminalStop(&before_); }
  ~TerminalStopHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  TerminalStopHeld(const TerminalStopHeld&) = delete;
  TerminalStopHeld& operator=(const TerminalStopHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_TERMINAL_GROUP_H_
