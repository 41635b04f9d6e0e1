// POSIX only: a terminal's line discipline; the Windows console's input
// mode is set by a call where it is used.
// A terminal's input mode changed for a moment (for a cursor position
// report or a key), and put back on every exit the program can catch.
#ifndef KESTRANO_HOST_POSIX_INPUT_MODE_H_
#define KESTRANO_HOST_POSIX_INPUT_MODE_H_

namespace kestrano {

// Input without line editing and without echo while it lives.  A read
// returns once `min_bytes` bytes have come, or, with `min_bytes` 0, once
// one byte has come or `tenths` tenths of a second have passed (0: at
// once).  With `signal_keys` off, the interrupt and suspend keys are keys
// like others.
//
// While the change is in force SIGTTOU is held back, so that neither the
// change nor putting the mode back can stop the program, should it have
// been put in the background meanwhile.
class InputModeChange {
 public:
  InputModeChange(int fd, unsigned char min_bytes, unsigned char tenths,
                  bool signal_keys);
  ~InputModeChange();
  InputModeChange(const InputModeChange&) = delete;
  InputModeChange& operator=(const InputModeChange&) = delete;

  // Whether the mode was changed (false: `fd` is no terminal).
  bool changed() const { return changed_; }

 private:
  bool changed_ = false;
};

// Puts back a mode that an InputModeChange still holds changed, and the
// signal mask from before it.  Safe to call from a signal handler.
void RestoreInputMode();

}  // namespace kestrano

#endif  // KESTRANO_HOST_POSIX_INPUT_MODE_H_
