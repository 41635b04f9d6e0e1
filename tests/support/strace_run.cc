#include "support/strace_run.h"

#include <algorithm>
#include <cstdlib>

namespace kestrano {

std::string StracePath() {
  static const std::string path = FindProgram("strace");
  return path;
}

std::string StraceUnusable() {
  static const std::string why = [] {
    if (StracePath().empty()) return std::string("strace is not installed");
    RunResult probe = RunProgram(StracePath(), {"-o", "/dev/null", "/bin/true"},
                                 {.timeout_seconds = 10});
    if (probe.status != 0)
      return "strace cannot trace here (ptrace not permitted?): " + probe.err;
    return std::string();
  }();
  return why;
}

std::vector<std::string> StraceArguments(const std::string& trace_file,
                                         const StraceOptions& strace,
                                         const std::string& program,
                                         const std::vector<std::string>& args) {
  // The leak checker of a sanitized build cannot run under ptrace.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> arguments = {
      "-qq", "-s", "4096", "-o", trace_file,
      "-E", "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0"};
  if (strace.follow_forks) arguments.push_back("-f");
  if (!strace.calls.empty()) arguments.insert(arguments.end(), {"-e", "trace=" + strace.calls});
  for (size_t at = 0; at < strace.inject.size();) {
    size_t end = std::min(strace.inject.find(';', at), strace.inject.size());
    arguments.insert(arguments.end(), {"-e", "inject=" + strace.inject.substr(at, end - at)});
    at = end + 1;
  }
  arguments.push_back(program);
  arguments.insert(arguments.end(), args.begin(), args.end());
  return arguments;
}

TracedRun RunTraced(const std::string& program, const std::vector<std::string>& args,
                    const StraceOptions& strace, const RunOptions& options) {
  TempDir dir;
  std::string trace_file = dir.path() + "/trace";
  TracedRun run;
  run.result = RunProgram(StracePath(), StraceArguments(trace_file, strace, program, args),
                          options);
  run.trace = dir.Read("trace");
  return run;
}

}  // namespace kestrano
