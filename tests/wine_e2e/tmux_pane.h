// A real terminal for kestrano.exe under wine, which draws its console on
// the terminal it runs in: a pane of a tmux server of the test's own.
#ifndef KESTRANO_TESTS_WINDOWS_TMUX_PANE_H_
#define KESTRANO_TESTS_WINDOWS_TMUX_PANE_H_

#include <string>

namespace kestrano {

class TmuxPane {
 public:
  // A fresh pane of `rows` by `columns` running `command` through sh.
  TmuxPane(const std::string& command, int rows, int columns);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's rows, with the control sequences of their colours when
  // `colours` (capture-pane -e).
  std::string Capture(bool colours) const;
  // Waits until `text` shows in the pane; false after `seconds`.
  bool WaitForText(const std::string& text, double seconds) const;
  void SendKeys(const std::string& keys) const;

 private:
  std::string socket_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_WINDOWS_TMUX_PANE_H_
