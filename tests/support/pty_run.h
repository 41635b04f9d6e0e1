// Running the built program in a pseudo-terminal whose other side is a
// terminal emulator in memory (VtermScreen), as a user would run it.
#ifndef KESTRANO_TESTS_SUPPORT_PTY_RUN_H_
#define KESTRANO_TESTS_SUPPORT_PTY_RUN_H_

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/vterm_screen.h"

namespace kestrano {

struct PtyRunOptions {
  std::string working_directory;           // empty: the test's own
  std::map<std::string, std::string> set;  // environment entries to set
  std::vector<std::string> unset;          // and to remove (NO_COLOR is)
  // Whether the emulator's answers (cursor position reports) reach the
  // program; without, the terminal seems never to answer.
  bool answer = true;
  // How long the answers take to reach the program, as over a slow link:
  // the n-th answer the n-th delay, every later one the last (none: at
  // once).
  std::vector<int> answer_delays_ms;
  // What the n-th answer (from 0) becomes on its way, as from a terminal
  // that answers twice or a link that cuts an answer short (none: as the
  // emulator gives it).
  std::function<std::string(const std::string& answer, size_t n)> shape_answer;
  // Keys typed on the terminal: each pair's keys as soon as its marker has
  // come among the output, after the previous pair's marker.
  std::vector<std::pair<std::string, std::string>> keys;
  // Shell text run by /bin/sh in the same terminal after the program has
  // ended (empty: none); the program is then started by that shell.
  std::string then;
  // Runs the program in a process group of its own, in the background of
  // the terminal.
  bool background = false;
  // Standard output to this file instead of the terminal (empty: none).
  std::string output_file;
  // Standard error to this file instead of the terminal (empty: none).
  std::string error_file;
  int timeout_seconds = 20;
  // The program to run instead of kestrano (kestrano-areas, say).
  std::string program;
  // Run as the unprivileged user when the tests run as root (as RunOptions).
  bool unprivileged = false;
  // Called every few milliseconds while the program runs, with the
  // terminal's master side and the program's pid, so that a test can type
  // or send signals.
  std::function<void(int master, pid_t pid)> watch;
};

struct PtyRunResult {
  int status = -1;  // exit status, or 128 + signal
  bool signalled = false;
  bool timed_out = false;
  // Whether the terminal's modes and control characters were at the end as
  // they were before the program started.
  bool settings_kept = false;
  std::string written;  // every byte the program wrote to the terminal
  int questions = 0;    // cursor position questions among them
};

// Runs kestrano (or options.program) with `args` in a pseudo-terminal of
// the screen's size, as the terminal's foreground job (see ProgramStart
// for how it starts); its output goes to `screen`, which holds whatever a
// test put there before.  TERM is xterm-256color unless `options` set it.
// The run is over once the program has ended and what it wrote is read.
PtyRunResult RunKestranoInPty(VtermScreen& screen,
                              const std::vector<std::string>& args,
                              const PtyRunOptions& options = {});

// Whether a process may put keys back into its terminal's input (TIOCSTI):
// Linux 6.2 and later allow it only with CAP_SYS_ADMIN unless
// dev.tty.legacy_tiocsti is 1.
bool KeysCanBePutBack();

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_PTY_RUN_H_
