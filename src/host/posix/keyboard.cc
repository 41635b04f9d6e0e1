// The keyboard, for the key prompt of a fatal stop.
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix/host_platform.h"
#include "host/posix/input_mode.h"
#include "host/posix/terminal_group.h"

namespace kestrano {
namespace {

void Pause(long milliseconds) {
  struct timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

void PosixPlatform::WaitForKey() {
  FlushOutput();  // the prompt is shown before the key is waited for
  question_.Settle();  // a late reply is no key
  int fd = isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : terminal_fd_;
  if (fd < 0 || !InForeground(fd, getpgrp())) return;
  // Every key counts, the interrupt key too; none is echoed.
  InputModeChange mode(fd, 1, 0, false);
  if (!mode.changed()) return;
  // Keys typed before the prompt could be read are not the answer.
  Pause(100);
  tcflush(fd, TCIFLUSH);
  char key;
  while (read(fd, &key, 1) < 0 && errno == EINTR) {
  }
  // Nor is the rest of a key that sends several bytes.
  Pause(50);
  tcflush(fd, TCIFLUSH);
}

}  // namespace kestrano
