// The command interpreter: stand-in that hands every line to /bin/sh.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/posix_platform.h"

extern char** environ;

namespace kestrano {

bool PosixPlatform::RunCommand(const std::string& line, size_t literal_from,
                               std::string* error) {
  return RunInterpreter(line, literal_from, error);
}

bool PosixPlatform::RunInterpreter(const std::string& line, size_t,
                                   std::string* error) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, "/bin/sh", nullptr, nullptr,
                       const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    *error = std::strerror(rc);
    return false;
  }
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace kestrano
