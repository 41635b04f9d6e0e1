// POSIX only: job control (process groups, SIGTTOU) has no Windows counterpart.
#include "host/posix/terminal_group.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace kestrano {

pid_t ForegroundGroup(int fd) { return fd < 0 ? -1 : tcgetpgrp(fd); }

bool InForeground(int fd, pid_t group) {
  pid_t foreground = ForegroundGroup(fd);
  return foreground != -1 && foreground == group;
}

bool IsControllingTerminal(int fd) {
  pid_t session = tcgetsid(fd);
  return session != -1 && session == getsid(0);
}

void HoldTerminalStop(sigset_t* before) {
  sigset_t hold;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  sigprocmask(SIG_BLOCK, &hold, before);
}

}  // namespace kestrano
