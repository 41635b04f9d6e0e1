// How every test harness starts a program in a child process: its
// arguments and environment made ready before the fork, then, in the
// child, the signals a terminal session gives a program, no core dump (a
// test's ^\ would make one), the working directory, the unprivileged user when asked, and the exec.
#ifndef KESTRANO_TESTS_SUPPORT_PROGRAM_START_H_
#define KESTRANO_TESTS_SUPPORT_PROGRAM_START_H_

#include <map>
#include <string>
#include <vector>

namespace kestrano {

struct ProgramStart {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::vector<std::string> environment;  // NAME=value entries
  std::string working_directory;         // empty: the parent's
  // The program starts with every signal at its default action and none
  // held back, except these.
  std::vector<int> blocked, ignored;
  bool detach = false;        // a session of its own, no controlling terminal
  bool unprivileged = false;  // as the unprivileged user when root
};

// The environment a program gets: this process's, without the names in
// `set` and `unset`, then `set`.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& unset);

// Opens what the child needs before it forks (the program, for a start as
// the unprivileged user); call in the parent.  -1 when nothing is needed.
int PrepareStart(const ProgramStart& start);

// In the child after the fork: sets the process up as `start` says and
// executes the program; `prepared` is what PrepareStart returned.  Never
// returns: the exit status is 125 when the user cannot be changed (said on
// standard error), 126 when the working directory cannot be entered, 127
// when the program cannot be executed.
[[noreturn]] void ExecuteInChild(ProgramStart& start, int prepared);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_PROGRAM_START_H_
