#include "platform/input_mode.h"

#include <signal.h>
#include <unistd.h>

namespace kestrano {
namespace {

// The mode to put back, and the terminal it belongs to (-1: none).  Set
// before the mode is changed, so a signal in between finds it.
struct termios saved_mode;
volatile sig_atomic_t saved_fd = -1;

// Sets a terminal's mode.  SIGTTOU is held back meanwhile: should the
// program have been put in the background, putting the mode back must not
// stop it.
void SetMode(int fd, const struct termios& mode) {
  sigset_t hold, before;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  sigprocmask(SIG_BLOCK, &hold, &before);
  tcsetattr(fd, TCSANOW, &mode);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

bool InForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  return group != -1 && group == getpgrp();
}

InputModeChange::InputModeChange(int fd, cc_t min_bytes, bool signal_keys) {
  struct termios mode;
  if (saved_fd >= 0 || tcgetattr(fd, &mode) != 0) return;
  saved_mode = mode;
  saved_fd = fd;
  mode.c_lflag &= ~(ICANON | ECHO);
  if (!signal_keys) mode.c_lflag &= ~ISIG;
  mode.c_cc[VMIN] = min_bytes;
  mode.c_cc[VTIME] = 0;
  SetMode(fd, mode);
  changed_ = true;
}

InputModeChange::~InputModeChange() {
  if (changed_) RestoreInputMode();
}

void RestoreInputMode() {
  int fd = saved_fd;
  if (fd < 0) return;
  SetMode(fd, saved_mode);
  saved_fd = -1;
}

}  // namespace kestrano
