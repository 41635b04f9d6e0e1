#include "support/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/unprivileged.h"

extern char** environ;

namespace kestrano {
namespace {

// Pointers to `strings`, then a null one, as execve takes them.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& unset) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool drop = set.count(name) != 0;
    for (const std::string& u : unset) drop = drop || u == name;
    if (!drop) entries.push_back(entry);
  }
  for (const auto& [name, value] : set) entries.push_back(name + "=" + value);
  return entries;
}

int PrepareStart(const ProgramStart& start) {
  // As the unprivileged user, the program is started from a descriptor
  // opened before root is given up: the build tree need not be open to
  // others, only the program executable by them.
  if (!start.unprivileged || !RunningAsRoot()) return -1;
  return open(start.argv.front().c_str(), O_PATH | O_CLOEXEC);
}

void ExecuteInChild(ProgramStart& start, int prepared) {
  std::vector<char*> argv = NullTerminated(start.argv);
  std::vector<char*> envp = NullTerminated(start.environment);
  if (start.unprivileged && RunningAsRoot()) {
    if (const char* failed = DropRoot()) {
      dprintf(STDERR_FILENO, "cannot become the unprivileged user: %s: %s\n", failed,
              strerror(errno));
      _exit(125);
    }
  }
  if (start.detach) setsid();
  // The signals a terminal session gives a program, even when the tests run
  // in a background job, which ignores SIGINT and SIGQUIT.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  for (int s : start.ignored) signal(s, SIG_IGN);
  sigset_t mask;
  sigemptyset(&mask);
  for (int s : start.blocked) sigaddset(&mask, s);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (!start.working_directory.empty() && chdir(start.working_directory.c_str()) != 0)
    _exit(126);
  if (prepared >= 0)
    fexecve(prepared, argv.data(), envp.data());
  else
    execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace kestrano
