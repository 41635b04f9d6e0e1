// A host file system in memory, under MemoryPlatform (memory_platform.h)
// or alone, for the unit tests and the fuzz targets: directories, files
// with their bytes (FakeFile), symbolic links, and things that are no
// file (a device, a FIFO) or cannot be told, each by its absolute host
// path with the case as written, and a working directory.  Paths are
// '/'-separated from a root "/", or "C:/" as on Windows; "." and ".." and
// links are resolved as a POSIX host resolves them.
#ifndef KESTRANO_TESTS_SUPPORT_MEMORY_HOST_FILES_H_
#define KESTRANO_TESTS_SUPPORT_MEMORY_HOST_FILES_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/host_files.h"
#include "support/fake_file.h"

namespace kestrano {

class MemoryHostFiles : public HostFiles {
 public:
  std::set<std::string> directories;
  std::map<std::string, FakeFile> files;
  std::map<std::string, std::string> links;  // link -> what it points at
  std::set<std::string> others;       // devices, FIFOs: never opened
  std::set<std::string> unreachable;  // what cannot be told
  std::string cwd = "/";

  // Adds a directory, and the directories that lead to it.
  void AddDirectory(const std::string& path);
  // Adds a file (replacing one there), and the directories that lead to it.
  FakeFile& AddFile(const std::string& path, FakeFile file = {});

  HostKind KindOf(const std::string& path) override;
  bool ForEachName(const std::string& directory,
                   const std::function<void(std::string_view)>& visit) override;
  size_t LongestName() const override { return 255; }
  std::error_code CheckEnter(const std::string& directory) override;
  std::error_code Enter(const std::string& directory) override;
  // The file opened holds the bytes it had when it was opened.
  std::unique_ptr<ReadOnlyFile> OpenReadOnly(const std::string& path,
                                             std::string* error) override;
  bool IsDirectory(const std::string& path) override;
  std::error_code Delete(const std::string& path) override;
  std::optional<std::string> Canonical(const std::string& path) override;
  std::optional<std::string> WorkingDirectory() override { return cwd; }

 private:
  // `path` made absolute from the working directory, "." and ".." and
  // the links on the way resolved (the last one too when `follow_last`).
  // Nullopt where a name on the way is no directory, or links loop.
  std::optional<std::string> Resolve(const std::string& path, bool follow_last) const;
  // What the absolute, resolved `path` names, as it is.
  HostKind KindAt(const std::string& path) const;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_MEMORY_HOST_FILES_H_
