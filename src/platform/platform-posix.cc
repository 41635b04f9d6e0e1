// The platform's start: command tail, environment, drives.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/posix_platform.h"

namespace kestrano {

std::unique_ptr<Platform> MakePosixPlatform(int argc, char** argv) {
  return std::make_unique<PosixPlatform>(argc, argv);
}

PosixPlatform::PosixPlatform(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_tail_ += ' ';
    command_tail_ += argv[i];
    if (command_tail_.size() >= 126) break;
  }
  if (command_tail_.size() > 126) command_tail_.resize(126);

  std::vector<std::string> warnings;
  drives_ = Drives::FromMap(std::getenv("KESTRANO_DRIVES"), &warnings);
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "kestrano: %s\n", warning.c_str());
  // Without a working directory to go by (removed, or beyond reach), no
  // drive holds it and the process stays where it is.
  if (char* cwd = getcwd(nullptr, 0)) {
    drives_.StartAt(cwd);
    std::free(cwd);
  }

  InstallSignalHandling();
  output_is_terminal_ = isatty(STDOUT_FILENO) == 1;
  terminal_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PosixPlatform::~PosixPlatform() {
  if (terminal_fd_ >= 0) close(terminal_fd_);
}

std::string PosixPlatform::CommandTail() { return command_tail_; }

std::optional<std::string> PosixPlatform::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void PosixPlatform::FollowCurrentDirectory() {
  // A change of drive or directory has checked that the directory can be
  // entered; should it have gone since, the process stays where it is.
  std::optional<std::string> directory = drives_.HostWorkingDirectory();
  if (directory) (void)chdir(directory->c_str());
}

}  // namespace kestrano
