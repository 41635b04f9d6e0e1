#include "wine_e2e/tmux_pane.h"

#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/temp_board.h"

namespace kestrano {
namespace {

int panes = 0;

std::string Tmux() { return FindProgram("tmux"); }

}  // namespace

TmuxPane::TmuxPane(const std::string& command, int rows, int columns)
    : socket_("kestrano-" + std::to_string(getpid()) + "-" + std::to_string(++panes)) {
  RunResult started = RunProgram(
      Tmux(), {"-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x",
               std::to_string(columns), "-y", std::to_string(rows), command});
  if (started.status != 0)
    throw std::runtime_error("tmux did not start: " + started.err);
}

TmuxPane::~TmuxPane() { RunProgram(Tmux(), {"-L", socket_, "kill-server"}); }

std::string TmuxPane::Capture(bool colours) const {
  std::vector<std::string> args = {"-L", socket_, "capture-pane", "-p"};
  if (colours) args.push_back("-e");
  return RunProgram(Tmux(), args).out;
}

bool TmuxPane::WaitForText(const std::string& text, double seconds) const {
  double until = MonotonicSeconds() + seconds;
  while (Capture(false).find(text) == std::string::npos) {
    if (MonotonicSeconds() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

void TmuxPane::SendKeys(const std::string& keys) const {
  RunProgram(Tmux(), {"-L", socket_, "send-keys", keys});
}

}  // namespace kestrano
