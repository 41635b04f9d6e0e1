// POSIX only (Linux's terminal requests): the Windows console's input mode
// is set by a call where it is used.
// The mode is read and set with the kernel's own requests (TCGETS and
// TCSETS), one system call each: the C library's tcsetattr reads the mode
// back around every change, which a question asked once per area pays for
// four times over.
#include "host/posix/input_mode.h"

#include <asm/termbits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/posix/terminal_group.h"

namespace kestrano {
namespace {

// The mode to put back, the terminal it belongs to (-1: none) and the
// signal mask from before the change.  Set before the mode is changed, so a
// signal in between finds them.
struct termios saved_mode;
sigset_t saved_mask;
volatile sig_atomic_t saved_fd = -1;

}  // namespace

InputModeChange::InputModeChange(int fd, unsigned char min_bytes,
                                 unsigned char tenths, bool signal_keys) {
  struct termios mode;
  if (saved_fd >= 0 || ioctl(fd, TCGETS, &mode) != 0) return;
  HoldTerminalStop(&saved_mask);
  saved_mode = mode;
  saved_fd = fd;
  mode.c_lflag &= ~(ICANON | ECHO);
  if (!signal_keys) mode.c_lflag &= ~ISIG;
  mode.c_cc[VMIN] = min_bytes;
  mode.c_cc[VTIME] = min_bytes == 0 ? tenths : 0;
  ioctl(fd, TCSETS, &mode);
  changed_ = true;
}

InputModeChange::~InputModeChange() {
  if (changed_) RestoreInputMode();
}

void RestoreInputMode() {
  int fd = saved_fd;
  if (fd < 0) return;
  ioctl(fd, TCSETS, &saved_mode);
  saved_fd = -1;
  sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
}

}  // namespace kestrano
