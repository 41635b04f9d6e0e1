// What kestrano-areas asks of the host beyond what the platform answers:
// what a path names, its links followed, and whether it can be run.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_

#include <optional>
#include <string>

namespace kestrano {

// Whether `path` names anything (a dangling link names nothing).
bool PathExists(const std::string& path);
// Whether `path` names a directory.
bool PathIsDirectory(const std::string& path);
// Whether `path` names a regular file that this process may run.
bool PathIsRunnable(const std::string& path);
// `path`, absolute, with its links, "." and ".." resolved; nullopt when it
// cannot be.
std::optional<std::string> RealPath(const std::string& path);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_HOST_CHECKS_H_
