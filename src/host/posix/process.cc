// The command interpreter.  Drive changes and CD lines are always carried
// out here, on the drives the program keeps, and the process then moves
// into the current drive's current directory, so every command runs there.
// Every other line goes to the program COMSPEC names, with "/C" and the
// line; without COMSPEC the program is its own interpreter: DEL and ERASE
// are done here, the rest is started directly when the shell would do no
// more than that, else through /bin/sh -c.
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "dos/dos_line.h"
#include "dos/host_path.h"
#include "dos/line_failure.h"
#include "dos/name_lookup.h"
#include "host/common/sh_command.h"
#include "host/posix/command_signals.h"
#include "host/posix/host_platform.h"

namespace kestrano {
namespace {

// Whether an exec that failed with `error` lets a search of PATH go on to
// the next directory, as the C library's execvp lets it.
bool SearchGoesOn(int error) {
  switch (error) {
    case EACCES:
    case ENOENT:
    case ESTALE:
    case ENOTDIR:
    case ENODEV:
    case ETIMEDOUT:
      return true;
    default:
      return false;
  }
}

// Where a direct start looks for a program, in order: the name itself when
// it holds a '/', else the name in each directory of `path` (an empty
// entry is the working directory), as execvp looks.
std::vector<std::string> SearchPath(const std::string& name,
                                    std::string_view path) {
  if (name.find('/') != std::string::npos) return {name};
  std::vector<std::string> places;
  for (;;) {
    size_t end = path.find(':');
    std::string_view directory = path.substr(0, end);
    if (directory.size() < PATH_MAX) {  // longer ones cannot be tried
      std::string place(directory);
      if (!place.empty()) place += '/';
      place += name;
      places.push_back(std::move(place));
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return places;
}

// The child of vfork: it borrows the program's memory and stack until its
// exec, so it only makes system calls, reads what the program prepared, and
// leaves its pid for the signal handlers and the error of the last exec in
// `exec_error`.  It runs in a process group of its own (ChildStarted).
[[noreturn]] void ExecChild(const char* const* places, size_t count,
                            char* const* argv, char* const* environment,
                            volatile int* exec_error) {
  ChildStarted();
  int error = ENOENT;
  bool denied = false;
  for (size_t i = 0; i < count; ++i) {
    execve(places[i], argv, environment);
    error = errno;
    if (error == EACCES) denied = true;
    if (!SearchGoesOn(error)) break;
  }
  // A search that found only programs it may not run says so.
  if (denied && SearchGoesOn(error)) error = EACCES;
  *exec_error = error;
  _exit(127);
}

// Starts a program, tried at `places` in turn, with `arguments` (from
// argv[0]) and `environment`, the working directory and standard streams
// of this process, and waits for it; how it ended goes to `outcome`.
// Returns 0, or the error that kept it from starting.
int StartAndWait(const std::vector<std::string>& places,
                 const std::vector<std::string>& arguments,
                 char* const* environment, CommandOutcome* outcome) {
  std::vector<const char*> tries;
  tries.reserve(places.size());
  for (const std::string& place : places) tries.push_back(place.c_str());
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  EnterCommand();
  volatile int exec_error = 0;
  pid_t child = vfork();
  if (child == 0)
    ExecChild(tries.data(), tries.size(), argv.data(), environment, &exec_error);
  // Here the child has either run its exec or ended.
  int error = child < 0 ? errno : exec_error;
  CommandStarted(error == 0 ? child : -1);
  if (child > 0 && error != 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
  }
  int status = child > 0 ? WaitForCommand(child) : -1;
  LeaveCommand(status);
  if (child > 0) {
    outcome->started_program = true;
    outcome->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    outcome->signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return error;
}

// The line's failure when `interpreter` could not be started, for `why`
// (an errno value).
bool InterpreterNotStarted(const char* interpreter, int why, std::string* error) {
  return FailLine(std::string("command interpreter cannot be started: ") +
                      interpreter + " (" + std::strerror(why) + ")",
                  error);
}

}  // namespace

void PosixPlatform::CheckPwdOnce() {
  // A PWD that does not name the working directory is put right once,
  // before the first command sees it.
  if (pwd_checked_) return;
  pwd_checked_ = true;
  const char* pwd = pwd_index_ == static_cast<size_t>(-1)
                        ? nullptr
                        : command_environment_[pwd_index_] + 4;
  struct stat named, here;
  if (pwd != nullptr && IsAbsoluteHostPath(pwd) && stat(pwd, &named) == 0 &&
      stat(".", &here) == 0 && named.st_dev == here.st_dev &&
      named.st_ino == here.st_ino)
    return;
  if (std::optional<std::string> cwd = host_files().WorkingDirectory())
    SetCommandPwd(*cwd);
}

void PosixPlatform::EnteredDirectory(const std::string& host_directory) {
  if (IsAbsoluteHostPath(host_directory)) SetCommandPwd(host_directory);
}

bool PosixPlatform::HandOver(const CommandRequest& request,
                             CommandOutcome* outcome, std::string* error) {
  if (comspec_ != nullptr) return RunComspec(request, outcome, error);
  return RunOwnInterpreter(request, outcome, error);
}

bool PosixPlatform::RunComspec(const CommandRequest& request,
                               CommandOutcome* outcome, std::string* error) {
  const char* comspec = comspec_;
  int failed = StartAndWait({comspec}, {comspec, "/C", request.line},
                            CommandEnvironment(request.area), outcome);
  if (failed != 0) return InterpreterNotStarted(comspec, failed, error);
  return true;
}

bool PosixPlatform::RunOwnInterpreter(const CommandRequest& request,
                                      CommandOutcome* outcome,
                                      std::string* error) {
  const std::string& line = request.line;
  const size_t literal_from = request.literal_from;
  CheckPwdOnce();
  char* const* environment = CommandEnvironment(request.area);
  const std::string board_line = WithListFileOnDisk(host_files(), line, literal_from);
  StartPlan plan = PlanStart(board_line, literal_from);
  switch (plan.kind) {
    case StartKind::kNothing:
      return true;
    case StartKind::kListFileAsCommand:
      outcome->refused = true;
      return true;
    case StartKind::kDirect: {
      // The shell and the C library search a missing PATH differently.
      const char* path = path_;
      if (path == nullptr || path[0] == '\0') break;
      // Should it not start, the shell gets the line and says why, in its
      // own words, exactly as it would have.
      if (StartAndWait(SearchPath(plan.arguments.front(), path), plan.arguments,
                       environment, outcome) == 0)
        return true;
      break;
    }
    case StartKind::kShell:
      break;
  }
  int failed = StartAndWait({"/bin/sh"}, ShellArguments(board_line, literal_from),
                            environment, outcome);
  if (failed != 0) return InterpreterNotStarted("/bin/sh", failed, error);
  return true;
}

}  // namespace kestrano
