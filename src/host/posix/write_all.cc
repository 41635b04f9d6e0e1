// POSIX only: a write to a file descriptor may be partial or interrupted;
// Win32's WriteFile is used where it is needed.
#include "host/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestrano {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // Output left non-blocking by whoever started the program: wait a
      // moment for room, then give up.
      struct pollfd room = {fd, POLLOUT, 0};
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && poll(&room, 1, 1000) > 0)
        continue;
      return;  // a refused write is ignored
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace kestrano
