// The few things the DOS side of the platform asks of the host's file
// system: what a name is, the names a directory holds, entering a
// directory, deleting a file.  Host paths are the host's own text; the
// shared code joins names with '/', which both hosts take.  Errors are
// std::error_code values, compared with std::errc; their message() is the
// host's own wording.
//
// One implementation per system: host/posix/host_files.cc,
// host/win32/host_files.cc.
#ifndef KESTRANO_PLATFORM_HOST_FILES_H_
#define KESTRANO_PLATFORM_HOST_FILES_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace kestrano {

// What a host path names, a final symbolic link not followed.
enum class HostKind {
  kMissing,      // nothing by that name (no such file)
  kUnreachable,  // it cannot be told (no permission, a name too long, ...)
  kDirectory,
  kFile,    // a regular file
  kLink,    // a symbolic link, dangling or not
  kOther,   // a device, a FIFO, a socket
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // What `path` names.  "." is the process's working directory.
  virtual HostKind KindOf(const std::string& path) = 0;
  // Gives `visit` each name in directory `directory`, "." and ".." among
  // them where the host lists them, in the order the host gives them.
  // False when the directory cannot be read.
  virtual bool ForEachName(
      const std::string& directory,
      const std::function<void(std::string_view name)>& visit) = 0;
  // The longest name a directory entry can have, in bytes.
  virtual size_t LongestName() const = 0;
  // Whether the process could enter `directory`: no error, or why not
  // (std::errc::no_such_file_or_directory, not_a_directory, ...).
  virtual std::error_code CheckEnter(const std::string& directory) = 0;
  // Makes `directory` the process's working directory.
  virtual std::error_code Enter(const std::string& directory) = 0;
  // The regular file at `path`, opened for reading with no lock (never a
  // device, a FIFO or a directory); or null with `error` in words.
  virtual std::unique_ptr<ReadOnlyFile> OpenReadOnly(const std::string& path,
                                                     std::string* error) = 0;
  // Whether `path` is a directory that exists, a final symbolic link
  // followed.
  virtual bool IsDirectory(const std::string& path) = 0;
  // Deletes the file or link `path` (never a directory).
  virtual std::error_code Delete(const std::string& path) = 0;
  // `path`, absolute, with its symbolic links, "." and ".." resolved;
  // nullopt when it cannot be.
  virtual std::optional<std::string> Canonical(const std::string& path) = 0;
  // The process's working directory, absolute; nullopt when it cannot be
  // told (removed, or beyond reach).
  virtual std::optional<std::string> WorkingDirectory() = 0;
  // The process's working directory, absolute, with its symbolic links
  // resolved; nullopt when it cannot be told.
  virtual std::optional<std::string> ResolvedWorkingDirectory() {
    std::optional<std::string> directory = WorkingDirectory();
    return directory ? Canonical(*directory) : std::nullopt;
  }
  // `path` as the host's own users write it, for messages (with '\'
  // between names on Windows); by default as it is.
  virtual std::string Shown(const std::string& path) const { return path; }
};

// The host's real file system.
std::unique_ptr<HostFiles> MakeHostFiles();

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_HOST_FILES_H_
