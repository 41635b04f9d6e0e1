// Whether anything has written to or read from the terminal, told by the
// system (inotify) rather than by asking the terminal.  Every write and
// every read on a terminal device marks the device's inode, whichever
// process makes it; the echo of typed keys does not (it is made by the
// terminal's line discipline), nor does a change of mode or size.
//
// The inodes watched are those of the terminal standard output shows
// (however the program's standard streams reach it) and /dev/tty, through
// which a process reaches its controlling terminal under a name of its own.
#ifndef KESTRANO_PLATFORM_POSIX_TERMINAL_WATCH_H_
#define KESTRANO_PLATFORM_POSIX_TERMINAL_WATCH_H_

namespace kestrano {

class TerminalWatch {
 public:
  TerminalWatch() = default;
  ~TerminalWatch();
  TerminalWatch(const TerminalWatch&) = delete;
  TerminalWatch& operator=(const TerminalWatch&) = delete;

  // Starts watching the terminal that `fd` shows, and /dev/tty when the
  // program has a `controlling` terminal.  False when the system cannot
  // watch them (no inotify, a limit reached, a device that refuses); the
  // watch is then not active.
  bool Start(int fd, bool controlling);
  bool active() const { return fd_ >= 0; }
  // Forgets what has been seen so far: the program's own writes and reads.
  void Forget();
  // Whether the terminal was written to or read from since the last
  // Forget.  True whenever the watch is not active, or has lost track.
  bool Touched();

 private:
  // Takes in the events waiting; false when the watch has lost track.
  bool Collect();
  void Stop();

  int fd_ = -1;
  bool touched_ = false;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_POSIX_TERMINAL_WATCH_H_
