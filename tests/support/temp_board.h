// End-to-end test support: a temporary directory with real files, and the
// built program run in it as a real process.
#ifndef KESTRANO_TESTS_SUPPORT_TEMP_BOARD_H_
#define KESTRANO_TESTS_SUPPORT_TEMP_BOARD_H_

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/program_start.h"

namespace kestrano {

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `relative` below the directory; parents are made as needed.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  // The same, made executable (mode 0755): a script for the program to run.
  std::string WriteProgram(const std::string& relative, const std::string& text) const;
  std::string MakeDirectory(const std::string& relative) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string path_;
};

struct RunResult {
  int status = -1;       // exit status, or 128 + signal when killed
  bool signalled = false;
  bool timed_out = false;
  std::string out;       // standard output
  std::string err;       // standard error
};

struct RunOptions {
  std::string working_directory;            // empty: the test's own
  std::map<std::string, std::string> set;   // environment entries to set
  std::vector<std::string> unset;           // and to remove
  std::string input;                        // standard input (a pipe)
  int timeout_seconds = 30;
  // No controlling terminal for the child (setsid), so that nothing it does
  // can reach the terminal the tests run in.
  bool detach_terminal = true;
  // Run as the unprivileged user when the tests run as root (see
  // support/unprivileged.h), so that permissions hold for the program.  The
  // files it must reach have to be open to others (OpenToOthers); the
  // program itself only needs to be executable by others.
  bool unprivileged = false;
  // The program starts with every signal at its default action and none
  // held back, except these.
  std::vector<int> blocked_signals, ignored_signals;
  // Called every few milliseconds while the program runs, with its pid, so
  // that a test can send it signals.
  std::function<void(pid_t pid)> watch;
};

// Runs `program` with `args` (argv[1] on), standard output and error caught
// through pipes; kills it when it outlives the timeout.
RunResult RunProgram(const std::string& program,
                     const std::vector<std::string>& args,
                     const RunOptions& options = {});

// Runs the built kestrano.
RunResult RunKestrano(const std::vector<std::string>& args,
                      const RunOptions& options = {});

// The path of the built kestrano binary.
std::string KestranoBinary();

// What a run's standard output holds after the banner's three lines
// ("(no banner) " and the whole output when they are not there).
std::string AfterBanner(const std::string& out);

// Where a program lives on PATH, or "" when it does not.
std::string FindProgram(const std::string& name);

// Seconds on the monotonic clock.
double MonotonicSeconds();

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_TEMP_BOARD_H_
