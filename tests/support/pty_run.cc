#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fstream>
#include <cstdlib>
#include <stdexcept>

#include "support/temp_board.h"

namespace kestrano {
namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

[[noreturn]] void RunChild(const std::vector<std::string>& args,
                           const PtyRunOptions& options) {
  // The program starts with the signals a terminal session gives it, even
  // when the tests run in a background job, which ignores SIGINT and SIGQUIT.
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
  setenv("TERM", "xterm-256color", 1);
  unsetenv("NO_COLOR");
  for (const std::string& name : options.unset) unsetenv(name.c_str());
  for (const auto& [name, value] : options.set)
    setenv(name.c_str(), value.c_str(), 1);
  if (!options.working_directory.empty() &&
      chdir(options.working_directory.c_str()) != 0)
    _exit(126);
  if (!options.output_file.empty()) {
    int fd = open(options.output_file.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
  }
  if (!options.error_file.empty()) {
    int fd = open(options.error_file.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
  }
  std::string program =
      options.program.empty() ? KestranoBinary() : options.program;
  std::vector<std::string> arg_strings = {program};
  arg_strings.insert(arg_strings.end(), args.begin(), args.end());
  if (!options.then.empty()) {
    // The shell runs the program, then the text, as a script would.
    arg_strings.insert(arg_strings.begin(),
                       {"/bin/sh", "-c", "\"$0\" \"$@\"; " + options.then});
    program = "/bin/sh";
  }
  std::vector<char*> argv;
  for (std::string& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  if (options.background) {
    // This process leads the session and keeps the foreground; the program
    // runs in a group of its own, as after "&" in a shell.
    pid_t child = fork();
    if (child < 0) _exit(125);
    if (child == 0) {
      setpgid(0, 0);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    setpgid(child, child);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(StatusOf(status));
  }
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

PtyRunResult RunKestranoInPty(VtermScreen& screen,
                              const std::vector<std::string>& args,
                              const PtyRunOptions& options) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(screen.rows());
  size.ws_col = static_cast<unsigned short>(screen.columns());
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) RunChild(args, options);

  PtyRunResult result;
  double deadline = MonotonicSeconds() + options.timeout_seconds;
  char buffer[65536];
  // Answers on their way, each with the time it arrives.
  std::deque<std::pair<double, std::string>> answers;
  size_t answered = 0;  // answers sent on their way
  size_t next_keys = 0;
  size_t keys_from = 0;  // where the next marker is looked for
  for (;;) {
    double now = MonotonicSeconds();
    while (!answers.empty() && answers.front().first <= now) {
      (void)!write(master, answers.front().second.data(),
                   answers.front().second.size());
      answers.pop_front();
    }
    int wait_ms = static_cast<int>((deadline - now) * 1000);
    if (wait_ms <= 0) {
      result.timed_out = true;
      break;
    }
    if (!answers.empty())
      wait_ms = std::min(
          wait_ms, static_cast<int>((answers.front().first - now) * 1000) + 1);
    struct pollfd ready = {master, POLLIN, 0};
    int n = poll(&ready, 1, wait_ms);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO: the program's side is closed
    std::string_view bytes(buffer, static_cast<size_t>(got));
    result.written.append(bytes);
    screen.Feed(bytes);
    std::string replies = screen.TakeReplies();
    if (options.answer && !replies.empty()) {
      const std::vector<int>& delays = options.answer_delays_ms;
      int delay = delays.empty() ? 0 : delays[std::min(answered, delays.size() - 1)];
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
  }
  if (result.timed_out) kill(pid, SIGKILL);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (MonotonicSeconds() > deadline + 2) {
      result.timed_out = true;
      kill(pid, SIGKILL);
    }
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  close(master);
  result.status = StatusOf(status);
  result.questions = CountOf(result.written, "\x1b[6n");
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

bool ReadPtyUntil(int master, std::string& output, const std::string& wanted,
                  int ms) {
  double deadline = MonotonicSeconds() + ms / 1000.0;
  while (output.find(wanted) == std::string::npos) {
    int wait = static_cast<int>((deadline - MonotonicSeconds()) * 1000);
    if (wait <= 0) return false;
    struct pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, wait) <= 0) continue;
    char buffer[4096];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

}  // namespace kestrano
