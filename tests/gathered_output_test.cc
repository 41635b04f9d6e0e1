// Output the real platform has gathered but not written yet is written when
// a signal ends the program, before the terminal is put back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// Runs a program that gathers `text` and is then ended by `signal_number`,
// with standard output to a file in `dir`.  Returns its wait status; the
// file holds what reached standard output.
int GatherThenSignal(const TempDir& dir, const std::string& text,
                     int signal_number) {
  std::string out = dir.Write("out", "");
  pid_t program = fork();
  if (program == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, STDOUT_FILENO);
    static char name[] = "kestrano";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<Platform> platform = MakePlatform(1, argv);
    platform->SetTerminalRestore(TerminalRestore{.show_cursor = true});
    platform->WriteOutput(text);
    kill(getpid(), signal_number);
    _exit(0);  // not reached when the signal ends the program
  }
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
      TempDir dir;
      int status = GatherThenSignal(dir, text, signal_number);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
          << "status " << status;
      EXPECT_EQ(dir.Read("out"), text + "\x1b[?25h");
    }
  }
}

}  // namespace
}  // namespace kestrano
