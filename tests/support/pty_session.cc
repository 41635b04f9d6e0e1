#include "support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_board.h"

namespace kestrano {

PtySession::PtySession(const std::function<int()>& body, bool answer) {
  if (answer) screen_ = std::make_unique<VtermScreen>(25, 80);
  Start([&body] { _exit(body()); });
}

PtySession::PtySession(ProgramStart start, bool answer) {
  if (answer) screen_ = std::make_unique<VtermScreen>(25, 80);
  int prepared = PrepareStart(start);
  Start([&] { ExecuteInChild(start, prepared); });
  if (prepared >= 0) close(prepared);
}

void PtySession::Start(const std::function<void()>& child) {
  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    child();
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && status_ == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Type(const std::string& keys) {
  (void)!write(master_, keys.data(), keys.size());
}

bool PtySession::ReadFor(int ms) {
  struct pollfd ready = {master_, POLLIN, 0};
  if (poll(&ready, 1, ms) <= 0) return true;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;
  std::string_view bytes(buffer, static_cast<size_t>(got));
  output_.append(bytes);
  if (screen_) {
    screen_->Feed(bytes);
    std::string replies = screen_->TakeReplies();
    if (!replies.empty()) Type(replies);
  }
  return true;
}

bool PtySession::ReadUntil(const std::string& wanted, int ms) {
  double deadline = MonotonicSeconds() + ms / 1000.0;
  while (output_.find(wanted) == std::string::npos) {
    int wait_ms = static_cast<int>((deadline - MonotonicSeconds()) * 1000);
    if (wait_ms <= 0 || !ReadFor(wait_ms)) return false;
  }
  return true;
}

bool PtySession::WaitFor(const std::string& wanted, double seconds) {
  double deadline = MonotonicSeconds() + seconds;
  for (;;) {
    size_t at = output_.find(wanted, searched_);
    if (at != std::string::npos) {
      searched_ = at + wanted.size();
      return true;
    }
    int wait_ms = static_cast<int>((deadline - MonotonicSeconds()) * 1000);
    if (wait_ms <= 0 || !ReadFor(wait_ms)) return false;
  }
}

int PtySession::Wait(int ms) {
  if (status_ != -1) return status_;
  double deadline = MonotonicSeconds() + ms / 1000.0;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) != pid_) {
    if (MonotonicSeconds() > deadline) return -1;
    if (master_ < 0 || !ReadFor(10)) {  // keeps the terminal drained
      struct timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return status_;
}

bool PtySession::Cooked() const {
  struct termios mode;
  return tcgetattr(master_, &mode) == 0 &&
         (mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

void PtySession::HangUp() {
  close(master_);
  master_ = -1;
}

}  // namespace kestrano
