// The built programs watched by strace, which shows every system call
// they make: redirected runs through RunProgram, or the arguments for
// another harness (a pseudo-terminal) to start strace with.
#ifndef KESTRANO_TESTS_SUPPORT_STRACE_RUN_H_
#define KESTRANO_TESTS_SUPPORT_STRACE_RUN_H_

#include <string>
#include <vector>

#include "support/temp_board.h"

namespace kestrano {

// Why strace cannot be used here, or "" when it can (tried once).
std::string StraceUnusable();

// Where strace is, or "".
std::string StracePath();

struct StraceOptions {
  std::string calls;          // strace's -e trace=; empty: every call
  bool follow_forks = false;  // -f: the program's children too
  // strace's -e inject= (a fault or a signal), several separated by ';';
  // empty: none.
  std::string inject;
};

// strace's arguments (argv[1] on) for running `program` with `args`, the
// trace written to `trace_file`, strings shown up to 4096 bytes.  The
// leak checker of a sanitized build is off: it cannot run under ptrace.
std::vector<std::string> StraceArguments(const std::string& trace_file,
                                         const StraceOptions& strace,
                                         const std::string& program,
                                         const std::vector<std::string>& args);

struct TracedRun {
  RunResult result;
  std::string trace;  // strace's lines
};

// Runs `program` with `args` under strace as RunProgram runs it.
TracedRun RunTraced(const std::string& program, const std::vector<std::string>& args,
                    const StraceOptions& strace, const RunOptions& options);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_STRACE_RUN_H_
