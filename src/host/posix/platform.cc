// The platform's start: command tail, environment, drives.
#include "host/posix/host_platform.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "dos/command_tail.h"
#include "dos/drive_map.h"
#include "host/posix/command_signals.h"
#include "host/posix/terminal_group.h"

extern char** environ;

namespace kestrano {

namespace {

// Whether an environment entry is one of the area's.
bool IsAreaEntry(const char* entry) {
  for (const char* name : kAreaEntryNames) {
    size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
      return true;
  }
  return false;
}

// The controlling terminal, or -1.  A pseudo-terminal is opened under its
// own name (/dev/pts/N) where that is the same terminal, so that what the
// program writes and reads there is not seen by every program that
// watches /dev/tty for a command reaching its terminal that way.
int OpenControllingTerminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  unsigned int device = 0;
  if (fd < 0 || ioctl(fd, TIOCGDEV, &device) != 0) return fd;
  unsigned int pty_major = major(device);
  if (pty_major < 136 || pty_major > 143) return fd;
  std::string name =
      "/dev/pts/" + std::to_string((pty_major - 136) * 256 + minor(device));
  int own = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (own < 0) return fd;
  // Only this process's controlling terminal tells its session; a
  // terminal of the same number elsewhere (another devpts) does not.
  if (!IsControllingTerminal(own)) {
    close(own);
    return fd;
  }
  close(fd);
  return own;
}

}  // namespace

std::unique_ptr<Platform> MakePlatform(int argc, char** argv) {
  return std::make_unique<PosixPlatform>(argc, argv);
}

PosixPlatform::PosixPlatform(int argc, char** argv)
    : DosPlatform(CommandTailOfWords(argc, argv), MakeHostFiles(),
                  SystemDriveMap().c_str()) {
  CheckDriveRoots();

  // The commands get the program's environment as it is now; the program
  // never changes its own.  Only PWD is the commands' own, rewritten in
  // place at every move, so no move leaves anything behind.  The area's
  // entries go in front, and any of the same names the program was given
  // are left out: a command sees only its own area's.
  command_environment_.assign(kAreaEntries, nullptr);
  for (std::string& entry : area_entries_) entry.reserve(128);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (IsAreaEntry(*entry)) continue;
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
  terminal_fd_ = OpenControllingTerminal();
  output_.set_fd(STDOUT_FILENO);
  terminal_output_.set_fd(terminal_fd_);
  SetCommandTerminal(terminal_fd_);
  // This process's group never changes once it runs.
  process_group_ = getpgrp();
  // Without a watch the console asks where the cursor is after every
  // command that may have drawn.
  if (output_is_terminal_) watch_.Start(STDOUT_FILENO, terminal_fd_ >= 0);
}

PosixPlatform::~PosixPlatform() {
  FlushOutput();
  question_.Settle();  // no reply is left to show after the program
  if (terminal_fd_ >= 0) close(terminal_fd_);
}

std::optional<std::string> PosixPlatform::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

char* const* PosixPlatform::CommandEnvironment(const AreaFacts* area) {
  if (area == nullptr) return command_environment_.data() + kAreaEntries;
  // Rewritten in place: the strings keep their room from area to area.
  char number[8];
  std::to_chars_result end =
      std::to_chars(number, number + sizeof number, area->number);
  const std::string_view values[kAreaEntries] = {
      std::string_view(number, static_cast<size_t>(end.ptr - number)),
      area->name, area->path, area->list_file};
  for (size_t i = 0; i < kAreaEntries; ++i) {
    area_entries_[i].assign(kAreaEntryNames[i]);
    area_entries_[i].append(1, '=');
    area_entries_[i].append(values[i]);
    command_environment_[i] = area_entries_[i].data();
  }
  return command_environment_.data();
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
