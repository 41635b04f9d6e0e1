#include "support/unprivileged.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestrano {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Reads all of `fd` until its end.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool RunningAsRoot() { return geteuid() == 0; }

const char* DropRoot() {
  if (!RunningAsRoot()) return nullptr;
  if (setgroups(0, nullptr) != 0) return "setgroups";
  if (setresgid(kNogroup, kNogroup, kNogroup) != 0) return "setresgid";
  if (setresuid(kNobody, kNobody, kNobody) != 0) return "setresuid";
  // A way back to root would make every check of a permission worthless.
  if (setresuid(0, 0, 0) == 0) {
    errno = EPERM;
    return "setresuid (root was kept)";
  }
  return nullptr;
}

std::string InUnprivilegedChild(const std::function<std::string()>& body) {
  int answer[2];
  if (pipe(answer) != 0) return std::string("child: pipe: ") + std::strerror(errno);
  pid_t pid = fork();
  if (pid < 0) {
    close(answer[0]);
    close(answer[1]);
    return std::string("child: fork: ") + std::strerror(errno);
  }
  if (pid == 0) {
    close(answer[0]);
    if (const char* failed = DropRoot()) {
      WriteAll(answer[1], std::string("child: cannot become the unprivileged user "
                                      "(uid and gid 65534): ") +
                              failed + ": " + std::strerror(errno));
      _exit(1);
    }
    WriteAll(answer[1], body());
    _exit(0);
  }
  close(answer[1]);
  std::string text = ReadAll(answer[0]);
  close(answer[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return "child: ended by signal " + std::to_string(WTERMSIG(status));
  return text;
}

std::string UnprivilegedUserUnavailable() {
  std::string text = InUnprivilegedChild([] { return std::string(); });
  return text.rfind("child: ", 0) == 0 ? text.substr(7) : text;
}

void OpenToOthers(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  auto open_one = [&](const fs::path& p) {
    if (fs::is_symlink(p, ignored)) return;
    fs::perms add = fs::is_directory(p, ignored)
                        ? fs::perms::others_read | fs::perms::others_exec |
                              fs::perms::group_read | fs::perms::group_exec
                        : fs::perms::others_read | fs::perms::group_read;
    fs::permissions(p, add, fs::perm_options::add, ignored);
  };
  open_one(path);
  for (auto it = fs::recursive_directory_iterator(path, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    open_one(it->path());
}

}  // namespace kestrano
