// POSIX only: the console is a terminal written with control sequences; on
// Windows it is a screen of cells (win32/cell_screen.cc).
// The console device: standard output, the controlling terminal, and the
// cursor position report.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/printable_text.h"
#include "host/common/terminal_restore_sequence.h"
#include "host/posix/command_signals.h"
#include "host/posix/cursor_question.h"
#include "host/posix/host_platform.h"
#include "host/posix/input_mode.h"
#include "host/posix/terminal_group.h"
#include "host/posix/terminal_restore.h"
#include "host/posix/write_all.h"

namespace kestrano {
namespace {

// Gathered output is written once it comes to this much.
constexpr size_t kOutputLimit = 16384;

// The bytes to write at an exit, kept where a signal handler can reach
// them without allocating.
char restore_bytes[64];
volatile sig_atomic_t restore_length = 0;

}  // namespace

bool PosixPlatform::InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool PosixPlatform::HasControllingTerminal() { return terminal_fd_ >= 0; }

void PosixPlatform::WriteOutput(std::string_view bytes) {
  output_.Append(bytes);
  if (output_.size() >= kOutputLimit) FlushOutput();
}

void PosixPlatform::WriteTerminal(std::string_view bytes) {
  if (terminal_fd_ < 0) return;
  terminal_output_.Append(bytes);
  if (terminal_output_.size() >= kOutputLimit) FlushOutput();
}

void PosixPlatform::FlushOutput() {
  if (WriteGathered()) watch_.Forget();
}

bool PosixPlatform::WriteGathered() {
  if (output_.empty() && terminal_output_.empty()) return false;
  output_.Flush();
  terminal_output_.Flush();
  return true;
}

std::optional<ScreenSize> PosixPlatform::TerminalSize() {
  struct winsize size;
  int fd = output_is_terminal_ ? STDOUT_FILENO : terminal_fd_;
  if (fd < 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0)
    return std::nullopt;
  return ScreenSize{size.ws_row, size.ws_col};
}

std::optional<CursorPosition> PosixPlatform::QueryCursor() {
  // The question goes to the controlling terminal, which must be the one
  // the output shows on, and only from the foreground: reading the answer
  // in the background would stop the program.
  keys_held_question_ = false;
  if (question_.given_up() || terminal_fd_ < 0 ||
      !InForeground(terminal_fd_, process_group_))
    return std::nullopt;
  // Which terminal standard output is does not change during the run.
  if (output_is_controlling_ < 0)
    output_is_controlling_ =
        output_is_terminal_ && IsControllingTerminal(STDOUT_FILENO) ? 1 : 0;
  if (output_is_terminal_ && output_is_controlling_ == 0) return std::nullopt;
  if (!question_.Prepare(terminal_fd_)) {
    keys_held_question_ = question_.keys_waiting();
    return std::nullopt;
  }
  // What the watch saw is kept until the reply tells where the cursor is:
  // the output before the question is the console's own, but the cursor it
  // started from is what is being asked for.
  if (output_is_terminal_) {
    // The same terminal: the question goes after the gathered output, in
    // the same write.
    output_.Append("\x1b[6n");
    WriteGathered();
  } else {
    WriteGathered();
    WriteAll(terminal_fd_, "\x1b[6n");
  }
  std::optional<CursorPosition> at = question_.Await();
  // The question and its reply are the program's own, and the cursor is
  // known from here.  Without a reply what was seen before is kept, and
  // the question counts as something that touched the terminal.
  if (at) watch_.Forget();
  return at;
}

void PosixPlatform::SettleConsole() {
  // A late reply read here leaves its mark on the watch: the cursor is
  // asked for again after the command.
  if (question_.outstanding()) question_.Settle();
}

bool PosixPlatform::CursorUntouched() {
  if (!watch_.active() || watch_.Touched()) return false;
  // With line editing on, only whole lines count; a line being typed
  // stays where it is (the console puts the cursor back over its echo).
  int waiting = 0;
  return ioctl(STDOUT_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

void PosixPlatform::Report(const std::string& text) {
  std::string line = "kestrano: " + PrintableText(text);
  if (message_sink_ != nullptr) {
    message_sink_->ShowMessage(line);
    return;
  }
  FlushOutput();
  WriteAll(STDERR_FILENO, line + "\n");
}

bool PosixPlatform::SetMessageSink(MessageSink* sink) {
  message_sink_ = nullptr;
  if (sink == nullptr || !output_is_terminal_) return false;
  // The same terminal device: the messages would show on the console's
  // screen.
  struct stat output, error;
  if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0 ||
      !S_ISCHR(error.st_mode) || error.st_rdev != output.st_rdev)
    return false;
  message_sink_ = sink;
  return true;
}

void PosixPlatform::SetRunPlace(const std::string& place) {
  SetSignalPlace(place.empty() ? "" : PrintableText(place) + ": ");
}

void PosixPlatform::SetTerminalRestore(const TerminalRestore& restore) {
  std::string bytes = RestoreSequence(restore);
  // What was written under the old bytes is out before the new ones count.
  FlushOutput();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(RestoreTerminal);
  }
  restore_length = 0;
  size_t length = std::min(bytes.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, bytes.data(), length);
  restore_length = static_cast<sig_atomic_t>(length);
}

void RestoreTerminal() {
  RestoreInputMode();
  int length = restore_length;
  if (length <= 0) return;
  restore_length = 0;
  // Even from the background: no SIGTTOU may stop the program here.
  TerminalStopHeld held;
  WriteAll(STDOUT_FILENO,
           std::string_view(restore_bytes, static_cast<size_t>(length)));
}

}  // namespace kestrano
