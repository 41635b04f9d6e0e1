// Host paths as the shared code writes them: names joined with '/', which
// both hosts take; "." stands for the process's working directory and
// gives a relative path.
#ifndef KESTRANO_DOS_HOST_PATH_H_
#define KESTRANO_DOS_HOST_PATH_H_

#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

// `name` inside host directory `directory`.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// The names one below the other from `base`.
std::string JoinHostPath(const std::string& base,
                         const std::vector<std::string>& names);

// Whether a host path is absolute: on POSIX when it starts with '/'
// ("/srv/bbs"); on Windows with a drive and a separator ("D:\DOSBOX\C",
// "E:/") or as a share ("\\SERVER\BBS").  IsAbsoluteHostPath is the rule
// of the system the program is built for, one file for each system
// (host/posix/host_path.cc, host/win32/host_path.cc).
bool IsAbsolutePosixPath(std::string_view path);
bool IsAbsoluteWindowsPath(std::string_view path);
bool IsAbsoluteHostPath(std::string_view path);

}  // namespace kestrano

#endif  // KESTRANO_DOS_HOST_PATH_H_
