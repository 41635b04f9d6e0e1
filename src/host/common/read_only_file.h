// Read-only files and directories at host paths, for the host's HostFiles
// (host_files.cc).  Each system has its own read_only_file.cc.
#ifndef KESTRANO_HOST_COMMON_READ_ONLY_FILE_H_
#define KESTRANO_HOST_COMMON_READ_ONLY_FILE_H_

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrano {

// The regular file at `host_path` opened for reading, or null with `error`
// in words.
std::unique_ptr<ReadOnlyFile> OpenReadOnlyFile(const std::string& host_path,
                                               std::string* error);

// Whether `host_path` is a directory that exists.
bool IsDirectoryPath(const std::string& host_path);

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_READ_ONLY_FILE_H_
