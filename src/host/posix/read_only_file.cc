// Read-only files: regular files only, opened for reading with no lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/common/read_only_file.h"

namespace kestrano {
namespace {

class PosixFile : public ReadOnlyFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(fd_); }

  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override {
    for (;;) {
      ssize_t got = pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) return std::nullopt;
    }
  }

  std::optional<uint64_t> Length() override {
    struct stat status;
    if (fstat(fd_, &status) != 0) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ReadOnlyFile> OpenReadOnlyFile(const std::string& host_path,
                                               std::string* error) {
  // Only regular files.  Anything else is refused before it is opened, as
  // opening a device can act on it; the open itself is non-blocking, so that
  // a FIFO put in the file's place meanwhile cannot hang it either, and what
  // was opened is checked again.
  struct stat status;
  if (stat(host_path.c_str(), &status) != 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    *error = "not a regular file";
    return nullptr;
  }
  int fd = open(host_path.c_str(),
                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *error = "not a regular file";
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd);
}

bool IsDirectoryPath(const std::string& host_path) {
  struct stat status;
  return stat(host_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace kestrano
