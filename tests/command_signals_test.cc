// The program's signal handlers in a process that is not the program: the
// child of a command start, which shares them until its exec.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrano {
namespace {

// Runs a process with the program's platform (its handlers installed, the
// terminal's restore bytes set, standard output to a pipe), which forks a
// child that gets `signal_number`.  Returns the child's wait status, or -1,
// and what reached standard output.
int ChildStatus(int signal_number, std::string* written) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  pid_t program = fork();
  if (program == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    static char name[] = "kestrano";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<Platform> platform = MakePlatform(1, argv);
    platform->SetTerminalRestore(TerminalRestore{.show_cursor = true});
    pid_t child = fork();
    if (child == 0) {
      struct rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      kill(getpid(), signal_number);
      _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status goes out last; nothing of the program's own end is run.
    (void)!write(STDOUT_FILENO, &status, sizeof status);
    _exit(0);
  }
  close(pipe_ends[1]);
  char buffer[256];
  ssize_t got;
  while ((got = read(pipe_ends[0], buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    written->append(buffer, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  int program_status = 0;
  while (waitpid(program, &program_status, 0) < 0 && errno == EINTR) {
  }
  if (written->size() < sizeof(int)) return -1;
  int status;
  written->copy(reinterpret_cast<char*>(&status), sizeof status,
                written->size() - sizeof status);
  written->resize(written->size() - sizeof status);
  return status;
}

TEST(CommandSignalsTest, HandlersInAnotherProcessActAsTheDefaultAction) {
  // A signal that reaches a command's child before its exec ends the child
  // by that signal, as if nothing were caught, and does none of the
  // program's work: no terminal restored, no command waited for.
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    std::string written;
    int status = ChildStatus(signal_number, &written);
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) &&
                WTERMSIG(status) == signal_number)
        << "status " << status;
    EXPECT_EQ(written, "") << "the child did the program's work";
  }
}

}  // namespace
}  // namespace kestrano
