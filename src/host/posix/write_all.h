// POSIX only: a write to a file descriptor may be partial or interrupted;
// Win32's WriteFile is used where it is needed.
// The one way the platform writes to a file descriptor.
#ifndef KESTRANO_HOST_POSIX_WRITE_ALL_H_
#define KESTRANO_HOST_POSIX_WRITE_ALL_H_

#include <string_view>

namespace kestrano {

// Writes all of `bytes` to `fd`, again after an interruption; output left
// non-blocking by whoever started the program is given a moment for room.
// A refused write is ignored.  Safe to call from a signal handler.
void WriteAll(int fd, std::string_view bytes);

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_WRITE_ALL_H_
