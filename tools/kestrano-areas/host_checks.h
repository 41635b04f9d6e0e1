// What the lister asks of the host's files beside what the run asks (one
// file for each system: host_checks-posix.cc, host_checks-win32.cc).
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_

#include <optional>
#include <string>

namespace kestrano {

// Whether anything is at `path` (links followed).
bool PathExists(const std::string& path);
// Whether `path` is a regular file the user may run (links followed).
bool IsExecutableFile(const std::string& path);
// Whether `path` is a directory (links followed).
bool IsDirectoryPath(const std::string& path);
// `path` absolute, its links, "." and ".." resolved; nullopt when it
// cannot be.
std::optional<std::string> RealPath(const std::string& path);

// Whether the program's own interpreter hands command lines to /bin/sh,
// whose commands the lister checks (not so on Windows, where they go to
// cmd.exe).
bool CommandsGoToTheShell();
// The directories the shell searches when PATH is unset or empty.
std::string ShellDefaultPath();

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
