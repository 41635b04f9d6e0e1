#include "platform/posix_terminal_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestrano {
namespace {

constexpr uint32_t kWatched = IN_MODIFY | IN_ACCESS;

// The same terminal device.
bool SameDevice(int fd, dev_t device) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) &&
         status.st_rdev == device;
}

}  // namespace

TerminalWatch::~TerminalWatch() { Stop(); }

bool TerminalWatch::Start(int fd, bool controlling) {
  Stop();
  struct stat output;
  if (fstat(fd, &output) != 0 || !S_ISCHR(output.st_mode)) return false;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  // The file the descriptor holds, as it is open, whatever name it was
  // opened by; then every standard stream on the same device (a command
  // inherits them), which is most often the same inode again.
  std::string own = "/proc/self/fd/" + std::to_string(fd);
  if (inotify_add_watch(fd_, own.c_str(), kWatched) < 0) {
    Stop();
    return false;
  }
  for (int stream = 0; stream <= 2; ++stream) {
    if (stream == fd || !SameDevice(stream, output.st_rdev)) continue;
    std::string path = "/proc/self/fd/" + std::to_string(stream);
    if (inotify_add_watch(fd_, path.c_str(), kWatched) < 0) {
      Stop();
      return false;
    }
  }
  // Without a controlling terminal nothing reaches one as /dev/tty.
  if (controlling && inotify_add_watch(fd_, "/dev/tty", kWatched) < 0) {
    Stop();
    return false;
  }
  touched_ = true;
  return true;
}

void TerminalWatch::Stop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool TerminalWatch::Collect() {
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EAGAIN;
    if (got == 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      // Events lost, or a watch gone (the device removed): nothing more
      // can be told.
      if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED)) return false;
      touched_ = true;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
    if (static_cast<size_t>(got) < sizeof buffer / 2) return true;
  }
}

void TerminalWatch::Forget() {
  if (fd_ < 0) return;
  if (!Collect()) {
    Stop();
    return;
  }
  touched_ = false;
}

bool TerminalWatch::Touched() {
  if (fd_ < 0) return true;
  if (!Collect()) {
    Stop();
    return true;
  }
  return touched_;
}

}  // namespace kestrano
