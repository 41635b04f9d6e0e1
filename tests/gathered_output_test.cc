// Output the real platform has gathered but not written yet is written when
// a signal ends the program, before the terminal is put back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrano {
namespace {

// Runs a program that gathers `text` and is then ended by `signal_number`,
// with standard output on a pipe.  Returns its wait status and what
// reached the pipe.
int GatherThenSignal(const std::string& text, int signal_number,
                     std::string* written) {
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
    platform->WriteOutput(text);
    kill(getpid(), signal_number);
    _exit(0);  // not reached when the signal ends the program
  }
  close(pipe_ends[1]);
  char buffer[4096];
  for (;;) {
    ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    written->append(buffer, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  int status = -1;
  while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(GatheredOutputTest, SignalThatEndsTheRunWritesWhatWasGathered) {
  // A short text, and one long enough to have needed a larger buffer.
  for (const std::string& text :
       {std::string("Area 3 ... FILES.BBS\r\n"), std::string(9000, 'x')}) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
      SCOPED_TRACE(strsignal(signal_number));
      std::string written;
      int status = GatherThenSignal(text, signal_number, &written);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
          << "status " << status;
      EXPECT_EQ(written, text + "\x1b[?25h");
    }
  }
}

}  // namespace
}  // namespace kestrano
