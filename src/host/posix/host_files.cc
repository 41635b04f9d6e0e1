// The host's file system through POSIX calls.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/common/read_only_file.h"

namespace kestrano {
namespace {

// Answers questions about the host's files by asking the system anew on each call; the class keeps
// no state. Failure comes back through the return value: an error code, a HostKind, false or
// nullopt. LastError has to run straight after the failed call, since a later one may overwrite
// errno. Enter moves the whole process, so relative paths and WorkingDirectory follow it from then
// on, while CheckEnter only tests a move.
std::error_code LastError() { return {errno, std::generic_category()}; }

class PosixHostFiles : public HostFiles {
 public:
  std::unique_ptr<ReadOnlyFile> OpenReadOnly(const std::string& path,
                                             std::string* error) override {
    return OpenReadOnlyFile(path, error);
  }

  bool IsDirectory(const std::string& path) override { return IsDirectoryPath(path); }

  HostKind KindOf(const std::string& path) override {
    struct stat status;
    // The link itself is examined, so a link to a directory is kLink, and so is one whose target
    // is gone. A path that runs through a plain file fails with ENOTDIR and gives kUnreachable,
    // not kMissing.
    if (fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? HostKind::kMissing : HostKind::kUnreachable;
    if (S_ISDIR(status.st_mode)) return HostKind::kDirectory;
    if (S_ISREG(status.st_mode)) return HostKind::kFile;
    if (S_ISLNK(status.st_mode)) return HostKind::kLink;
    return HostKind::kOther;
  }

  // The visitor also gets "." and "..", and must copy a name it keeps: the view points into the
  // stream's entry.
  bool ForEachName(
      const std::string& directory,
      const std::function<void(std::string_view name)>& visit) override {
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr) return false;
    while (const struct dirent* entry = readdir(stream)) visit(entry->d_name);
    closedir(stream);
    return true;
  }

  size_t LongestName() const override { return NAME_MAX; }

  std::error_code CheckEnter(const std::string& directory) override {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) return LastError();
    if (!S_ISDIR(status.st_mode))
      return std::make_error_code(std::errc::not_a_directory);
    // Entering needs search permission only; a directory that cannot be listed still passes.
    if (access(directory.c_str(), X_OK) != 0) return LastError();
    return {};
  }

  std::error_code Enter(const std::string& directory) override {
    if (chdir(directory.c_str()) != 0) return LastError();
    return {};
  }

  std::error_code Delete(const std::string& path) override {
    // Without AT_REMOVEDIR a directory is refused, and a link goes while its target stays.
    if (unlinkat(AT_FDCWD, path.c_str(), 0) != 0) return LastError();
    return {};
  }

  std::optional<std::string> Canonical(const std::string& path) override {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string result = real;
    std::free(real);
    return result;
  }

  // Asked once an area: into a buffer of the usual size, a larger one only
  // for a path longer than that.
  std::optional<std::string> WorkingDirectory() override {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) return std::string(buffer);
    // ERANGE means the path and its ending null exceed 4096 bytes: 4095 characters still fit.
    if (errno != ERANGE) return std::nullopt;
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return std::nullopt;
    std::string result = cwd;
    std::free(cwd);
    return result;
  }

  // The kernel's working directory has no link in it: one call.
  std::optional<std::string> ResolvedWorkingDirectory() override {
    return WorkingDirectory();
  }
};

}  // namespace

std::unique_ptr<HostFiles> MakeHostFiles() {
  return std::make_unique<PosixHostFiles>();
}

}  // namespace kestrano
