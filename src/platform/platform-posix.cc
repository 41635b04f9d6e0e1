// The platform's start: command tail, environment, drives.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/command_signals.h"
#include "platform/posix_platform.h"

extern char** environ;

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

  // The commands get the program's environment as it is now; the program
  // never changes its own.  Only PWD is the commands' own, rewritten in
  // place at every move, so no move leaves anything behind.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (pwd_index_ == static_cast<size_t>(-1) &&
        std::strncmp(*entry, "PWD=", 4) == 0)
      pwd_index_ = command_environment_.size();
    command_environment_.push_back(*entry);
  }
  command_environment_.push_back(nullptr);
  comspec_ = std::getenv("COMSPEC");
  path_ = std::getenv("PATH");

  InstallSignalHandling();
  output_is_terminal_ = isatty(STDOUT_FILENO) == 1;
  terminal_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  SetCommandTerminal(terminal_fd_);
  // This process's group never changes once it runs.
  process_group_ = getpgrp();
}

PosixPlatform::~PosixPlatform() {
  FlushOutput();
  if (terminal_fd_ >= 0) close(terminal_fd_);
}

std::string PosixPlatform::CommandTail() { return command_tail_; }

std::optional<std::string> PosixPlatform::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void PosixPlatform::SetCommandPwd(const std::string& directory) {
  pwd_entry_.assign("PWD=");
  pwd_entry_.append(directory);
  if (pwd_index_ == static_cast<size_t>(-1)) {
    // A new entry goes last, as setenv would put it.
    pwd_index_ = command_environment_.size() - 1;
    command_environment_.push_back(nullptr);
  }
  command_environment_[pwd_index_] = pwd_entry_.data();
}

}  // namespace kestrano
