#include "kestrano-list/list_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

namespace kestrano {
namespace {

HostFailure FailureOf(int error) {
  HostFailure failure;
  failure.reason = std::strerror(error);
  // No hard links on this file system (FAT, some network shares).
  if (error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV ||
      error == EMLINK || error == ENOSYS)
    failure.kind = HostFailure::kUnsupported;
  return failure;
}

// The files the program made and removes when a signal ends it: names in
// the working directory, kept where a signal handler can reach them.
constexpr int kWatchedNames = 4;
char watched[kWatchedNames][NAME_MAX + 1];
volatile sig_atomic_t watching[kWatchedNames];
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
bool handlers_installed = false;

char signal_message[4096];
size_t signal_message_size = 0;

void Say(const char* text, size_t size) {
  while (size > 0) {
    ssize_t done = write(STDERR_FILENO, text, size);
    if (done <= 0) return;
    text += done;
    size -= static_cast<size_t>(done);
  }
}

void RemoveWatchedAndEnd(int signal_number) {
  bool removed = false;
  for (int i = 0; i < kWatchedNames; ++i) {
    if (watching[i]) {
      unlink(watched[i]);
      removed = true;
    }
  }
  if (removed && signal_message_size > 0) {
    const char* name = signal_number == SIGHUP    ? "SIGHUP"
                       : signal_number == SIGINT  ? "SIGINT"
                       : signal_number == SIGQUIT ? "SIGQUIT"
                                                  : "SIGTERM";
    Say(signal_message, signal_message_size);
    Say(name, std::strlen(name));
    Say("; the old list is kept\n", 23);
  }
  // Ends by the same signal, as the shell that started it expects.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void InstallHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  for (int signal_number : kEndingSignals) {
    struct sigaction old;
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;  // ignored at start (nohup): stays ignored
    struct sigaction action {};
    action.sa_handler = RemoveWatchedAndEnd;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal_number, &action, nullptr);
  }
}

// Watches `name`; false when no slot is free (never, with the few names
// the program makes).
bool Watch(const std::string& name) {
  InstallHandlers();
  for (int i = 0; i < kWatchedNames; ++i) {
    if (!watching[i]) {
      std::memcpy(watched[i], name.c_str(), name.size() + 1);
      watching[i] = 1;
      return true;
    }
  }
  return false;
}

// A name for a file of the program's own: a dot name (never listed), with
// the process id, so that two runs in one directory never share one.
std::string OwnName(int attempt) {
  return ".kestrano-list-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

bool Exists(const std::string& name) {
  struct stat status;
  return lstat(name.c_str(), &status) == 0 || errno != ENOENT;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  return true;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // A file larger than the limit the shell set (ulimit -f) is a write that
  // fails, not a signal that ends the program before it can clean up.
  signal(SIGXFSZ, SIG_IGN);
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string ShownWorkingDirectory() {
  char* path = getcwd(nullptr, 0);
  if (path == nullptr) return ".";
  std::string shown = path;
  std::free(path);
  return shown;
}

namespace {

// What entry `found`, of type `type` in the directory `fd`, is; `here` is
// the directory's real path, for links.
// The date is left to the caller (`changed`): the local time is had under a
// lock of the C library's, which the threads would queue on.
void Examine(int fd, unsigned char type, const std::string& here, DirectoryEntry& found,
             time_t& changed) {
  if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) return;
  struct stat status;
  if (fstatat(fd, found.file.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(status.st_mode)) {
    // A link counts when it leads to a file in this same directory.
    char* real = realpath(found.file.name.c_str(), nullptr);
    if (real == nullptr) return;
    std::string target = real;
    std::free(real);
    size_t slash = target.rfind('/');
    std::string parent = slash == 0 ? "/" : target.substr(0, slash);
    if (here.empty() || parent != here) return;
    if (fstatat(fd, found.file.name.c_str(), &status, 0) != 0) return;
  }
  if (!S_ISREG(status.st_mode)) return;
  found.is_file = true;
  found.file.size = static_cast<uint64_t>(status.st_size);
  changed = status.st_mtime;
}

// Entries looked at by one thread; a large directory is shared out among
// a few, since the look at each file is a system call of its own.
constexpr size_t kEntriesPerThread = 2048;
constexpr size_t kMostThreads = 8;

}  // namespace

std::optional<std::string> ReadDirectory(std::vector<DirectoryEntry>& entries) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return std::string(std::strerror(errno));
  int fd = dirfd(directory);
  std::vector<unsigned char> types;
  bool links = false;
  int error = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(directory);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    if (entry->d_name[0] == '.') continue;
    entries.emplace_back().file.name = entry->d_name;
    types.push_back(entry->d_type);
    links = links || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
  }
  if (error != 0) {
    closedir(directory);
    return std::string(std::strerror(error));
  }
  std::string here;  // the directory's real path, for links
  if (links) {
    if (char* real = realpath(".", nullptr)) {
      here = real;
      std::free(real);
    }
  }
  std::vector<time_t> changed(entries.size());
  auto examine = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) Examine(fd, types[i], here, entries[i], changed[i]);
  };
  size_t threads = std::min(kMostThreads, entries.size() / kEntriesPerThread);
  if (unsigned cores = std::thread::hardware_concurrency(); cores > 0)
    threads = std::min<size_t>(threads, cores);
  std::vector<std::thread> workers;
  size_t share = threads > 1 ? (entries.size() + threads - 1) / threads : entries.size();
  try {
    for (size_t from = share; threads > 1 && from < entries.size(); from += share)
      workers.emplace_back(examine, from, std::min(entries.size(), from + share));
  } catch (const std::system_error&) {
    // No more threads: this one looks at what is left.
    examine(share * (workers.size() + 1), entries.size());
  }
  examine(0, std::min(share, entries.size()));
  for (std::thread& worker : workers) worker.join();
  closedir(directory);
  // Files of one day share their date, worked out once: a time from one
  // hour after the midnight before a date was worked out to 22 hours
  // after it has that date, whatever a change of clocks did that day.
  time_t day_from = 1, day_to = 0;
  ListDate day;
  for (size_t i = 0; i < entries.size(); ++i) {
    DirectoryEntry& entry = entries[i];
    if (!entry.is_file) continue;
    if (changed[i] < day_from || changed[i] > day_to) {
      struct tm local;
      if (localtime_r(&changed[i], &local) == nullptr) {
        entry.file.date = {};
        continue;
      }
      day = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
      time_t midnight = changed[i] - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
      day_from = midnight + 3600;
      day_to = midnight + 22 * 3600;
    }
    entry.file.date = day;
  }
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& name, std::string& bytes) {
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return std::string("not a file");
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(have + 4096);
    ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      close(fd);
      return std::string(std::strerror(error));
    }
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  bytes.resize(have);
  close(fd);
  return std::nullopt;
}

// Makes a file of the program's own with `make` (0, or the errno it failed
// with) under the first free one of its names from number `first` on,
// watched from before it exists; `name` is set to that name.
template <typename Make>
HostOutcome MakeOwnFile(int first, std::string& name, Make make) {
  for (int attempt = first;; ++attempt) {
    name = OwnName(attempt);
    if (!Watch(name)) return HostFailure{HostFailure::kOther, "too many files of its own"};
    int error = make(name);
    if (error == 0) return std::nullopt;
    Forget(name);
    if (error == EEXIST && attempt < 100) continue;
    return FailureOf(error);
  }
}

HostOutcome WriteTemporary(std::string_view bytes, const std::optional<std::string>& like,
                           std::string& name) {
  // As a shell's > makes a file; the old list's permissions when there is
  // one.
  int fd = -1;
  if (HostOutcome failure = MakeOwnFile(0, name, [&fd](const std::string& own) {
        fd = open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd < 0 ? errno : 0;
      }))
    return failure;
  struct stat status;
  if (like && stat(like->c_str(), &status) == 0) fchmod(fd, status.st_mode & 07777);
  bool written = WriteAll(fd, bytes);
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(name.c_str());
    Forget(name);
    return FailureOf(error);
  }
  return std::nullopt;
}

HostOutcome LinkTemporary(const std::string& existing, std::string& name) {
  return MakeOwnFile(10, name, [&existing](const std::string& own) {
    return link(existing.c_str(), own.c_str()) == 0 ? 0 : errno;
  });
}

HostOutcome RenameToTemporary(const std::string& from, std::string& name) {
  for (int attempt = 20;; ++attempt) {
    name = OwnName(attempt);
    if (Exists(name) && attempt < 100) continue;
    if (!Watch(name)) return HostFailure{HostFailure::kOther, "too many files of its own"};
    if (rename(from.c_str(), name.c_str()) == 0) return std::nullopt;
    int error = errno;
    Forget(name);
    return FailureOf(error);
  }
}

HostOutcome Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) return std::nullopt;
  HostFailure failure = FailureOf(errno);
  if (failure.kind == HostFailure::kUnsupported) failure.kind = HostFailure::kOther;
  return failure;
}

HostOutcome Remove(const std::string& name) {
  if (unlink(name.c_str()) == 0) return std::nullopt;
  return FailureOf(errno);
}

void Forget(const std::string& name) {
  for (int i = 0; i < kWatchedNames; ++i)
    if (watching[i] && name == watched[i]) watching[i] = 0;
}

void SetSignalMessage(const std::string& text) {
  std::string message = "kestrano-list: " + text;
  signal_message_size = std::min(message.size(), sizeof signal_message);
  std::memcpy(signal_message, message.data(), signal_message_size);
}

namespace {
sigset_t held_before;
}  // namespace

PutInPlace::PutInPlace() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  sigprocmask(SIG_BLOCK, &set, &held_before);
}

PutInPlace::~PutInPlace() { sigprocmask(SIG_SETMASK, &held_before, nullptr); }

}  // namespace kestrano
