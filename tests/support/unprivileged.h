// Tests of what the program does with a file or directory it may not read
// or enter.  Root reads and enters everything, so when the tests run as
// root (as they do in CI) the part under test runs as the unprivileged user
// nobody (user and group 65534) instead, in a process of its own.
#ifndef KESTRANO_TESTS_SUPPORT_UNPRIVILEGED_H_
#define KESTRANO_TESTS_SUPPORT_UNPRIVILEGED_H_

#include <functional>
#include <string>

namespace kestrano {

// True when this process is root, for which permissions do not hold.
bool RunningAsRoot();

// Gives up root in this process for good: no supplementary groups, then
// nobody's group and user as the real, effective and saved ids.  Does
// nothing when not root.  Returns nullptr, or the name of the call that
// failed with errno set.  Allocates nothing, so a forked child may call it.
const char* DropRoot();

// Why the unprivileged user cannot be taken here, or "" when it can (or
// need not be, when not root).  Tried in a child process.
std::string UnprivilegedUserUnavailable();

// Runs `body` in a forked child, as the unprivileged user when this process
// is root, and returns the text `body` returned there.  When the child
// cannot become that user or ends without an answer, the text says so,
// beginning with "child: ".
std::string InUnprivilegedChild(const std::function<std::string()>& body);

// Lets every user enter and read `path` and all below it (a TempDir is made
// for its owner alone).  Modes are only added to, never taken away.
void OpenToOthers(const std::string& path);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_UNPRIVILEGED_H_
