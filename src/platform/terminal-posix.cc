// The console device: standard output and the controlling terminal.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_platform.h"
#include "platform/terminal_restore.h"

namespace kestrano {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a refused write is ignored
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

bool PosixPlatform::InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool PosixPlatform::HasControllingTerminal() { return terminal_fd_ >= 0; }

void PosixPlatform::WriteOutput(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes);
}

void PosixPlatform::WriteTerminal(std::string_view bytes) {
  if (terminal_fd_ >= 0) WriteAll(terminal_fd_, bytes);
}

std::optional<ScreenSize> PosixPlatform::TerminalSize() {
  struct winsize size;
  int fd = output_is_terminal_ ? STDOUT_FILENO : terminal_fd_;
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0)
    return std::nullopt;
  return ScreenSize{size.ws_row, size.ws_col};
}

std::optional<CursorPosition> PosixPlatform::QueryCursor() {
  return std::nullopt;
}

void PosixPlatform::SetTerminalRestore(std::string) {}

void RestoreTerminal() {}

}  // namespace kestrano
