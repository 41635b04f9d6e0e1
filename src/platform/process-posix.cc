// The command interpreter.  Drive changes and CD lines are always carried
// out here, on the drives the program keeps, and the process then moves
// into the current drive's current directory, so every command runs there.
// Every other line goes to the program COMSPEC names, with "/C" and the
// line; without COMSPEC the program is its own interpreter: DEL and ERASE
// are done here, the rest is started directly when the shell would do no
// more than that, else through /bin/sh -c.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/command_signals.h"
#include "platform/interpreter.h"
#include "platform/posix_platform.h"

extern char** environ;

namespace kestrano {
namespace {

// One line on standard error, written at once.
void Report(const std::string& text) {
  std::string line = "kestrano: " + text + "\n";
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t written = write(STDERR_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
}

bool Fail(const std::string& text, std::string* error) {
  Report(text);
  *error = text;
  return false;
}

// Moves the process into the current drive's current directory, and keeps
// PWD naming it, as a shell would for the commands it starts.
bool FollowDrives(const Drives& drives, std::string* reason) {
  std::optional<std::string> directory = drives.HostWorkingDirectory();
  if (!directory) return true;
  if (chdir(directory->c_str()) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  if (!directory->empty() && directory->front() == '/')
    setenv("PWD", directory->c_str(), 1);
  return true;
}

// A PWD that does not name the working directory is put right once, before
// the first command sees it.
void CheckPwdOnce() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  const char* pwd = std::getenv("PWD");
  struct stat named, here;
  if (pwd != nullptr && pwd[0] == '/' && stat(pwd, &named) == 0 &&
      stat(".", &here) == 0 && named.st_dev == here.st_dev &&
      named.st_ino == here.st_ino)
    return;
  std::vector<char> cwd(4096);
  if (getcwd(cwd.data(), cwd.size()) != nullptr) setenv("PWD", cwd.data(), 1);
}

// Starts a program with the environment, working directory and standard
// streams of this process, and waits for it.  Returns 0, or the error
// that kept it from starting.
int StartAndWait(const std::string& program, bool search_path,
                 const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return ENOMEM;
  if (!SetCommandSignals(&attributes)) {
    posix_spawnattr_destroy(&attributes);
    return EINVAL;
  }
  EnterCommand();
  pid_t child = -1;
  int error = search_path
                  ? posix_spawnp(&child, program.c_str(), nullptr, &attributes,
                                 argv.data(), environ)
                  : posix_spawn(&child, program.c_str(), nullptr, &attributes,
                                argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  CommandStarted(error == 0 ? child : -1);
  int status = -1;
  if (error == 0) {
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
  }
  LeaveCommand(status);
  return error;
}

// DEL and ERASE: one file, found case-blind; never a directory.  What goes
// wrong is reported and is no failure.
void DeleteFile(const Drives& drives, const std::string& name) {
  if (name.empty()) {
    Report("DEL: required parameter missing");
    return;
  }
  std::optional<std::string> host_path = drives.Resolve(name);
  struct stat status;
  if (!host_path || lstat(host_path->c_str(), &status) != 0) {
    Report("file not found: " + name);
    return;
  }
  if (S_ISDIR(status.st_mode)) {
    Report("not deleted, a directory: " + name);
  } else if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    Report("not deleted, not a file: " + name);
  } else if (unlink(host_path->c_str()) != 0) {
    Report("not deleted: " + name + " (" + std::strerror(errno) + ")");
  }
}

bool DirectStartAllowed() {
  // The shell and the C library search a missing PATH differently.
  const char* path = std::getenv("PATH");
  return path != nullptr && path[0] != '\0';
}

}  // namespace

bool PosixPlatform::RunCommand(const std::string& line, size_t literal_from,
                               std::string* error) {
  ParsedLine parsed = ParseLine(line, literal_from);
  switch (parsed.action) {
    case LineAction::kDriveChange: {
      Drives before = drives_;
      if (!drives_.ChangeDrive(parsed.drive))
        return Fail(std::string("no such drive: ") + parsed.drive + ":", error);
      std::string reason;
      if (!FollowDrives(drives_, &reason)) {
        std::string directory = drives_.CurrentDirectoryText();
        drives_ = before;
        return Fail("cannot enter directory: " + directory + " (" + reason + ")",
                    error);
      }
      return true;
    }
    case LineAction::kChangeDirectory: {
      Drives before = drives_;
      const std::string& path = parsed.argument;
      if (!drives_.ChangeDirectory(path)) {
        if (path.size() >= 2 && path[1] == ':' && !drives_.Exists(path[0]))
          return Fail("no such drive: " + path.substr(0, 2), error);
        return Fail("no such directory: " + path, error);
      }
      std::string reason;
      if (!FollowDrives(drives_, &reason)) {
        drives_ = before;
        return Fail("cannot enter directory: " + path + " (" + reason + ")", error);
      }
      return true;
    }
    case LineAction::kShowDirectory: {
      std::optional<std::string> text = parsed.drive == 0
                                            ? drives_.CurrentDirectoryText()
                                            : drives_.DirectoryText(parsed.drive);
      if (!text)
        return Fail(std::string("no such drive: ") + parsed.drive + ":", error);
      WriteOutput(*text + "\r\n");
      return true;
    }
    case LineAction::kDelete:
    case LineAction::kCommand:
      break;
  }
  return RunInterpreter(line, literal_from, error);
}

bool PosixPlatform::RunInterpreter(const std::string& line, size_t literal_from,
                                   std::string* error) {
  if (const char* comspec = std::getenv("COMSPEC")) {
    int failed = StartAndWait(comspec, false, {comspec, "/C", line});
    if (failed != 0)
      return Fail(std::string("command interpreter cannot be started: ") +
                      comspec + " (" + std::strerror(failed) + ")",
                  error);
    return true;
  }

  ParsedLine parsed = ParseLine(line, literal_from);
  if (parsed.action == LineAction::kDelete) {
    DeleteFile(drives_, parsed.argument);
    return true;
  }

  CheckPwdOnce();
  StartPlan plan = PlanStart(line, literal_from);
  switch (plan.kind) {
    case StartKind::kNothing:
      return true;
    case StartKind::kListFileAsCommand:
      Report("not run, a list-file name is no command: " +
             line.substr(literal_from));
      return true;
    case StartKind::kDirect:
      // Should it not start, the shell gets the line and says why, in its
      // own words, exactly as it would have.
      if (DirectStartAllowed() &&
          StartAndWait(plan.arguments.front(), true, plan.arguments) == 0)
        return true;
      break;
    case StartKind::kShell:
      break;
  }
  int failed =
      StartAndWait("/bin/sh", false, ShellArguments(line, literal_from));
  if (failed != 0)
    return Fail(std::string("command interpreter cannot be started: /bin/sh (") +
                    std::strerror(failed) + ")",
                error);
  return true;
}

}  // namespace kestrano
