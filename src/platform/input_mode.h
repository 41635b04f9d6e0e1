// A terminal's input mode changed for a moment (for a cursor position
// report or a key), and put back on every exit the program can catch.
#ifndef KESTRANO_PLATFORM_INPUT_MODE_H_
#define KESTRANO_PLATFORM_INPUT_MODE_H_

#include <termios.h>

namespace kestrano {

// Whether this process is in the foreground process group of terminal
// `fd`, so that it may read from it and change its mode without being
// stopped.
bool InForeground(int fd);

// Input without line editing and without echo while it lives; a read
// returns once `min_bytes` bytes have come (0: at once).  With
// `signal_keys` off, the interrupt and suspend keys are keys like others.
class InputModeChange {
 public:
  InputModeChange(int fd, cc_t min_bytes, bool signal_keys);
  ~InputModeChange();
  InputModeChange(const InputModeChange&) = delete;
  InputModeChange& operator=(const InputModeChange&) = delete;

  // Whether the mode was changed (false: `fd` is no terminal).
  bool changed() const { return changed_; }

 private:
  bool changed_ = false;
};

// Puts back a mode that an InputModeChange still holds changed.  Safe to
// call from a signal handler.
void RestoreInputMode();

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_INPUT_MODE_H_
