// POSIX only: a terminal tells the cursor position only as a reply in its
// input; the Windows console tells it by a call.
#include "host/posix/cursor_question.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "host/posix/terminal_group.h"

namespace kestrano {
namespace {

// The least wait for a reply, and the most.
constexpr long kLeastWaitMs = 200;
constexpr long kMostWaitMs = 3000;
// What a terminal that has never answered is given, in the whole run.
constexpr long kSilentTerminalMs = 1000;
// How long a reply still outstanding is waited for, counted from the
// question, when the terminal has answered before: twice the wait, at
// least this long.  A link that stalls for a moment (one answer at once,
// the next after a second and a half) must not leave its reply to be
// echoed once the terminal is the user's again.
constexpr long kLateReplyMs = 3000;

// What ReadSome gives when a signal came first.
constexpr long kInterrupted = -2;

// The keys among `bytes`: every cursor position report, and a report
// cut short at the end, left out.
std::string KeysAmongReplies(std::string_view bytes) {
  std::string keys;
  CursorReplyScanner scanner;
  while (!bytes.empty()) {
    bytes.remove_prefix(scanner.Take(bytes));
    if (!scanner.report()) break;
    keys += scanner.TypedKeys();
    scanner = CursorReplyScanner();
  }
  return keys + scanner.KeysWithoutReplyCutShort();
}

// How many bytes are waiting in the terminal's input (with line editing
// off, every byte typed; with it on, only whole lines).
int Pending(int fd) {
  int count = 0;
  if (ioctl(fd, FIONREAD, &count) != 0) return 0;
  return count;
}

// Milliseconds of the monotonic clock.
long MonotonicMilliseconds() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

}  // namespace

long CursorQuestion::WaitMilliseconds() const {
  if (slowest_ < 0) return kSilentTerminalMs;
  return std::clamp(3 * slowest_, kLeastWaitMs, kMostWaitMs);
}

bool CursorQuestion::Prepare(int fd) {
  keys_waiting_ = false;
  Settle();
  if (given_up_) return false;
  fd_ = fd;
  // A read waits for the reply's first byte at most as long as the whole
  // wait, in tenths of a second.
  long tenths = std::min((WaitMilliseconds() + 99) / 100, 255L);
  mode_.emplace(fd, 0, static_cast<unsigned char>(tenths), true);
  if (!mode_->changed()) {
    mode_.reset();
    return false;
  }
  // Only now, without line editing, does the count include a line still
  // being typed.  Keys waiting are not read: they belong to the next
  // reader of the terminal.
  if (Pending(fd) > 0) {
    keys_waiting_ = true;
    mode_.reset();
    return false;
  }
  return true;
}

long CursorQuestion::ReadSome() {
  char buffer[8];
  size_t want = std::min(scanner_.NeedAtLeast(), sizeof buffer);
  ssize_t got = read(fd_, buffer, want);
  if (got < 0) return errno == EINTR || errno == EAGAIN ? kInterrupted : -1;
  scanner_.Take(std::string_view(buffer, static_cast<size_t>(got)));
  return got;
}

std::optional<CursorPosition> CursorQuestion::Await() {
  asked_at_ = MonotonicMilliseconds();
  scanner_ = CursorReplyScanner();
  long wait = WaitMilliseconds();
  long deadline = asked_at_ + wait;
  for (;;) {
    long before = MonotonicMilliseconds();
    long got = ReadSome();
    long now = MonotonicMilliseconds();
    if (scanner_.report()) {
      slowest_ = std::max(slowest_, now - asked_at_);
      std::optional<CursorPosition> at = scanner_.report();
      Finish();
      return at;
    }
    if (now >= deadline) break;
    if (got == kInterrupted) continue;
    // Nothing, long before the read's own wait was over: the terminal is
    // gone (hung up).
    if (got < 0 || (got == 0 && now - before < wait / 2)) {
      given_up_ = true;
      Finish();
      return std::nullopt;
    }
  }
  // The reply may still come: it is read when the terminal is settled, and
  // until then the input stays without echo.
  outstanding_ = true;
  if (slowest_ < 0) given_up_ = true;
  return std::nullopt;
}

void CursorQuestion::Settle() {
  if (!outstanding_) return;
  outstanding_ = false;
  long deadline =
      asked_at_ + (slowest_ < 0 ? kSilentTerminalMs
                                : std::max(2 * WaitMilliseconds(), kLateReplyMs));
  // Reading from the background would stop the program.
  if (InForeground(fd_, getpgrp())) {
    // Once the time is over nothing more is read: keys typed since stay
    // in the input as they are.
    while (!scanner_.report()) {
      long left = deadline - MonotonicMilliseconds();
      if (left <= 0) break;
      struct pollfd input = {fd_, POLLIN, 0};
      int ready = poll(&input, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      long got = ReadSome();
      if (got == kInterrupted) continue;
      if (got <= 0) break;
    }
  }
  if (scanner_.report()) {
    // Late, not silent: the next question waits longer.
    slowest_ = std::max(slowest_, MonotonicMilliseconds() - asked_at_);
    given_up_ = false;
  } else if (slowest_ >= 0) {
    given_up_ = true;  // it answered once, and no longer does
  }
  Finish();
}

void CursorQuestion::Finish() {
  // No more of this reply will be read: a reply cut short is dropped, and
  // never put back as if typed.
  std::string keys = scanner_.KeysWithoutReplyCutShort();
  if (InForeground(fd_, getpgrp())) {
    // What has come in since, while the input is still without echo: a
    // terminal may answer twice, or the rest of a reply cut short may have
    // come.  Every reply among it is dropped; the rest are keys typed
    // meanwhile, which go back after those before them, in the order they
    // were typed.
    std::string after;
    for (int more = Pending(fd_); more > 0;) {
      char buffer[256];
      ssize_t got = read(fd_, buffer, std::min(sizeof buffer, static_cast<size_t>(more)));
      if (got <= 0) break;
      after.append(buffer, static_cast<size_t>(got));
      more -= static_cast<int>(got);
    }
    keys += KeysAmongReplies(after);
  }
  if (!keys.empty() && !put_back_refused_ && InForeground(fd_, getpgrp())) {
    // Back into the input as if typed now, before line editing is on
    // again.  Where the system refuses this, they are lost.
    for (char c : keys) {
      if (ioctl(fd_, TIOCSTI, &c) != 0) {
        put_back_refused_ = true;
        break;
      }
    }
  }
  scanner_ = CursorReplyScanner();
  mode_.reset();
}

}  // namespace kestrano
