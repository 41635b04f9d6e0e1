#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <stdexcept>

#include "support/board_files.h"
#include "support/program_start.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

bool SameSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

ProgramStart StartOf(const std::vector<std::string>& args, const PtyRunOptions& options) {
  std::map<std::string, std::string> set = {{"TERM", "xterm-256color"}};
  for (const auto& [name, value] : options.set) set[name] = value;
  std::vector<std::string> unset = options.unset;
  unset.push_back("NO_COLOR");
  ProgramStart start;
  start.argv = {options.program.empty() ? KestranoBinary() : options.program};
  start.argv.insert(start.argv.end(), args.begin(), args.end());
  if (!options.then.empty()) {
    // The shell runs the program, then the text, as a script would.
    start.argv.insert(start.argv.begin(),
                      {"/bin/sh", "-c", "\"$0\" \"$@\"; " + options.then});
  }
  start.environment = ChildEnvironment(set, unset);
  start.working_directory = options.working_directory;
  start.unprivileged = options.unprivileged;
  return start;
}

// Opens `file` as descriptor `fd` of this process, or exits with 126.
void Redirect(const std::string& file, int fd) {
  if (file.empty()) return;
  int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
}

// Gives the child a /dev/tty of its own, the same device on an inode that
// no other program on the machine uses: the program watches /dev/tty for
// commands that reach their terminal that way, and every other program's
// writes and reads there (other tests running at the same time) would cost
// it questions.  In a mount namespace of the child's own, a device node
// made on a tmpfs at `directory` is bound over /dev/tty.  Only as root;
// anything that fails leaves /dev/tty as it is.
void UseOwnDevTty(const std::string& directory) {
  if (directory.empty() || unshare(CLONE_NEWNS) != 0) return;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
  if (mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID, "mode=755") != 0) return;
  std::string node = directory + "/tty";
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(5, 0)) != 0) return;
  chmod(node.c_str(), 0666);
  mount(node.c_str(), "/dev/tty", nullptr, MS_BIND, nullptr);
}

[[noreturn]] void RunChild(ProgramStart& start, int prepared, int go,
                           const PtyRunOptions& options, const std::string& tty_directory) {
  // The parent has the terminal's settings first.
  char byte;
  if (read(go, &byte, 1) != 1) _exit(126);
  close(go);
  UseOwnDevTty(tty_directory);
  Redirect(options.output_file, STDOUT_FILENO);
  Redirect(options.error_file, STDERR_FILENO);
  if (options.background) {
    // This process leads the session and keeps the foreground; the program
    // runs in a group of its own, as after "&" in a shell.
    pid_t child = fork();
    if (child < 0) _exit(125);
    if (child == 0) {
      setpgid(0, 0);
      ExecuteInChild(start, prepared);
    }
    setpgid(child, child);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  ExecuteInChild(start, prepared);
}

}  // namespace

PtyRunResult RunKestranoInPty(VtermScreen& screen,
                              const std::vector<std::string>& args,
                              const PtyRunOptions& options) {
  ProgramStart start = StartOf(args, options);
  int prepared = PrepareStart(start);
  std::string tty_directory;
  if (geteuid() == 0) {
    char name[] = "/tmp/kestrano-tty-XXXXXX";
    if (mkdtemp(name) != nullptr) tty_directory = name;
  }
  // Empty in this namespace; removed however the run ends.
  struct RemoveDirectory {
    const std::string& path;
    ~RemoveDirectory() {
      if (!path.empty()) rmdir(path.c_str());
    }
  } remove_tty_directory{tty_directory};
  int go[2];
  if (pipe2(go, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(screen.rows());
  size.ws_col = static_cast<unsigned short>(screen.columns());
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    close(go[1]);
    RunChild(start, prepared, go[0], options, tty_directory);
  }
  if (prepared >= 0) close(prepared);
  close(go[0]);
  // The parent keeps the terminal open too, so that its settings outlive
  // the program.
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct termios before = {}, after = {};
  tcgetattr(slave, &before);
  (void)!write(go[1], "g", 1);
  close(go[1]);

  PtyRunResult result;
  double deadline = MonotonicSeconds() + options.timeout_seconds;
  char buffer[65536];
  // Answers on their way, each with the time it arrives.
  std::deque<std::pair<double, std::string>> answers;
  size_t answered = 0;  // answers sent on their way
  size_t next_keys = 0;
  size_t keys_from = 0;  // where the next marker is looked for
  // Everything the program writes: kept, shown on the screen, answered
  // where the terminal answers, and the keys typed that wait for it.
  auto take = [&](std::string_view bytes) {
    result.written.append(bytes);
    screen.Feed(bytes);
    std::string replies = screen.TakeReplies();
    if (options.answer && !replies.empty()) {
      const std::vector<int>& delays = options.answer_delays_ms;
      int delay = delays.empty() ? 0 : delays[std::min(answered, delays.size() - 1)];
      if (options.shape_answer) replies = options.shape_answer(replies, answered);
      answers.emplace_back(MonotonicSeconds() + delay / 1000.0, replies);
      ++answered;
    }
    while (next_keys < options.keys.size()) {
      const auto& [marker, keys] = options.keys[next_keys];
      size_t at = result.written.find(marker, keys_from);
      if (at == std::string::npos) break;
      (void)!write(master, keys.data(), keys.size());
      keys_from = at + marker.size();
      ++next_keys;
    }
  };
  int status = 0;
  for (;;) {
    double now = MonotonicSeconds();
    while (!answers.empty() && answers.front().first <= now) {
      (void)!write(master, answers.front().second.data(),
                   answers.front().second.size());
      answers.pop_front();
    }
    if (now > deadline) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    if (options.watch) options.watch(master, pid);
    int wait_ms = 10;
    if (!answers.empty())
      wait_ms = std::min(
          wait_ms, static_cast<int>((answers.front().first - now) * 1000) + 1);
    struct pollfd ready = {master, POLLIN, 0};
    int n = poll(&ready, 1, wait_ms);
    if (n > 0) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) take(std::string_view(buffer, static_cast<size_t>(got)));
      continue;
    }
    if (n < 0 || waitpid(pid, &status, WNOHANG) != pid) continue;
    // The program has ended: what it wrote last is read, and that is all.
    while (poll(&ready, 1, 50) > 0) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      take(std::string_view(buffer, static_cast<size_t>(got)));
    }
    break;
  }
  tcgetattr(slave, &after);
  close(slave);
  close(master);
  result.settings_kept = SameSettings(before, after);
  result.signalled = WIFSIGNALED(status);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.questions = static_cast<int>(CountOf(result.written, "\x1b[6n"));
  return result;
}

bool KeysCanBePutBack() {
  std::ifstream legacy("/proc/sys/dev/tty/legacy_tiocsti");
  int allowed = 1;
  if (!legacy.is_open() || (legacy >> allowed && allowed == 1)) return true;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("CapEff:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> 21 & 1) != 0;
  return false;
}

}  // namespace kestrano
