// Signals: a broken pipe never ends the program; SIGINT, SIGQUIT, SIGTERM
// and SIGHUP end it at once, by the same signal, after the terminal has
// been put back; commands are run the way system() runs them, each in a
// process group of its own, as a job-control shell runs its jobs.
//
// The handlers are set once, at start.  Around a command they look at
// `command_state` instead of being switched, so that no signal can fall
// between two dispositions:
//
//   kNoCommand  every run-ending signal ends the program.
//   kStarting   from EnterCommand until the command exists.  A SIGINT or
//               SIGQUIT from the terminal reached nobody else, so it is
//               kept: CommandStarted sends it on to the command, and the
//               run stops once the command has ended.
//   kRunning    the command runs.  While it holds the terminal, a SIGINT
//               or SIGQUIT typed there reaches the command's group alone,
//               and the command decides: one that ends the command ends
//               the run.  One that comes to the program instead (the
//               program holds the terminal) is sent on to the command's
//               group, which decides the same way; one that finds the
//               command already ended is kept, and the run stops.  SIGINT
//               and SIGQUIT sent by a process (kill) are ignored in both
//               states, as system() does.
//
// SIGTERM and SIGHUP end the program in every state; a command still
// running gets the signal too, in every process of its group (and SIGCONT,
// should it be stopped), and is waited for.  Nothing else is signalled:
// the program that started this one may share its process group.  A
// hangup of the terminal while the command holds it may reach the command
// alone (a shell that passes no hangup on to its jobs); a command ended by
// SIGHUP on a terminal that has been hung up ends the run the same way.
//
// The terminal.  When the program is in the foreground of its controlling
// terminal as a command starts, the command's group is made the
// foreground, so that the command may read the terminal and gets the keys
// that signal; when the command has ended (or stopped) the program takes
// the foreground back.  A program in the background, or without a
// terminal, hands nothing over.  Job control goes through the program the
// way it goes through a shell: a command stopped by the terminal
// (SIGTSTP, SIGTTIN, SIGTTOU) stops the program's own group by the same
// signal, so that whoever started the program sees the job stopped; once
// continued, the program gives the terminal to the command again if it is
// in the foreground, and continues the command's group.  A command stopped
// for reading the terminal from the background while the program is in
// the foreground is given the terminal and goes on at once.  A SIGSTOP is
// left to whoever sent it.
//
// The command is started with vfork, with no signal held back.  The child
// borrows the program's memory and stack until its exec; before anything
// else it puts its own pid where the handlers look for the command
// (ChildStarted), while the program is still suspended in the vfork, so
// from the moment the program goes on, SIGTERM and SIGHUP find the
// command.  The child then makes its own process group, takes the
// terminal's foreground if the program has it, and takes the program's
// start mask.  Since the program goes on only after the child's exec, the
// group and the terminal are the command's by then, and the program needs
// to do neither itself.  A signal that reaches the child before its exec
// runs one of the program's handlers there; every handler first tells
// which process it runs in, and in the child it only acts as the default
// action would, so the signal acts on the child alone and the program's
// memory is not touched.  The exec puts back the default action for every
// signal the program catches, which is why a broken pipe is caught (and
// passed over) rather than ignored: an ignored signal would stay ignored
// in the command.  What becomes of a terminal SIGINT (or SIGQUIT) that
// comes while the command is starting:
//   - before the vfork: only the program has it; its handler finds the
//     state kStarting and keeps it, and CommandStarted sends it on to the
//     command, which would not have had it otherwise;
//   - after the vfork, while the child is still in the program's group:
//     the child has it too (the kernel gives a signal for the process
//     group to both), acted on by default; the program, which waits in the
//     vfork until then, handles it afterwards, still in kStarting.  It
//     cannot tell this case from the one before, and keeps it as well: the
//     command may be sent the same signal once more, which ends it no
//     differently, and the run stops;
//   - once the child has its own group: the program's group has it alone
//     (the case before the vfork), or, once the child holds the terminal,
//     the child alone, which it ends by the signal; its wait status then
//     ends the run.
// No case loses the interrupt: the command gets it, or the run stops.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "host/posix/command_signals.h"
#include "host/posix/gathered_output.h"
#include "host/posix/host_platform.h"
#include "host/posix/terminal_group.h"
#include "host/posix/terminal_restore.h"
#include "host/posix/write_all.h"

namespace kestrano {
namespace {

constexpr int kRunEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

enum CommandState : sig_atomic_t { kNoCommand, kStarting, kRunning };

sigset_t start_mask;  // the signal mask the program started with
pid_t program_pid = 0;
pid_t program_group = 0;
int terminal_fd = -1;  // the controlling terminal, or -1
volatile sig_atomic_t command_state = kNoCommand;
// The command's pid, which is also its process group, or 0.
volatile sig_atomic_t running_child = 0;
// A SIGINT or SIGQUIT from the terminal that the command may not have had.
volatile sig_atomic_t interrupt_pending = 0;

// What the line a signal leaves starts with: "kestrano: area 3: ".  Written
// whole before its length is set, so a handler reads a whole text.
char place_text[160];
volatile sig_atomic_t place_length = 0;

// The signal's own name, for the line it leaves.
const char* SignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "Interrupt";
    case SIGQUIT:
      return "Quit";
    case SIGTERM:
      return "Terminated";
    case SIGHUP:
      return "Hangup";
    default:
      return "";
  }
}

// "kestrano: area 3: the run ended by signal 2 (Interrupt)" on standard
// error.  Makes system calls only.
void WriteEndLine(int signal_number) {
  char line[sizeof place_text + 96];
  size_t length = 0;
  auto append = [&](const char* text, size_t size) {
    if (size > sizeof line - length) size = sizeof line - length;
    std::memcpy(line + length, text, size);
    length += size;
  };
  append("kestrano: ", 10);
  append(place_text, static_cast<size_t>(place_length));
  const char ended[] = "the run ended by signal ";
  append(ended, sizeof ended - 1);
  char digits[12];
  size_t count = 0;
  for (int n = signal_number; count == 0 || n > 0; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) append(&digits[--count], 1);
  const char* name = SignalName(signal_number);
  if (*name != '\0') {
    append(" (", 2);
    append(name, std::strlen(name));
    append(")", 1);
  }
  append("\n", 1);
  WriteAll(STDERR_FILENO, std::string_view(line, length));
}

// Whether `child`, a child of this process, has not ended yet.
bool StillRunning(pid_t child) {
  siginfo_t info;
  info.si_pid = 0;
  return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Every process of the command's group gets `signal_number`; the command
// alone, should its group not be there.
void SignalCommand(pid_t child, int signal_number) {
  if (kill(-child, signal_number) != 0) kill(child, signal_number);
}

// The terminal's foreground process group, or -1.
pid_t ForegroundGroup() { return kestrano::ForegroundGroup(terminal_fd); }

// Whether the controlling terminal has been hung up: it answers no
// request any more.
bool TerminalHungUp() {
  return terminal_fd >= 0 && tcgetpgrp(terminal_fd) < 0 && errno == EIO;
}

// Makes `group` the terminal's foreground, with SIGTTOU held back so that
// a process in the background may do so without being stopped.  Makes
// system calls only.
bool GiveTerminalTo(pid_t group) {
  TerminalStopHeld held;
  return tcsetpgrp(terminal_fd, group) == 0;
}

// The program's group takes the terminal back from the command's, if the
// command's group has it; a foreground someone else took is left alone.
void TakeTerminalBack(pid_t child) {
  if (child > 0 && ForegroundGroup() == child) GiveTerminalTo(program_group);
}

// Stops the program's own group by `signal_number`, as the terminal would
// have stopped it.  True once the program has been stopped and continued;
// false when it was not stopped at all (the signal ignored, or the group
// orphaned, which the kernel stops for no terminal signal).
bool StopProgram(int signal_number) {
  sigset_t resume, before;
  sigemptyset(&resume);
  sigaddset(&resume, SIGCONT);
  // SIGCONT continues the program whether held back or not; held, it is
  // left pending, which tells that it came.
  sigprocmask(SIG_BLOCK, &resume, &before);
  struct timespec none = {0, 0};
  while (sigtimedwait(&resume, nullptr, &none) == SIGCONT) {
  }
  kill(0, signal_number);
  bool continued = sigtimedwait(&resume, nullptr, &none) == SIGCONT;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return continued;
}

// The command has been stopped by `signal_number`; the program goes the
// same way, and the command goes on once the program does.
void OnCommandStopped(pid_t child, int signal_number) {
  if (signal_number != SIGTSTP && signal_number != SIGTTIN &&
      signal_number != SIGTTOU)
    return;  // a SIGSTOP: whoever sent it continues the command
  bool terminal_access = signal_number == SIGTTIN || signal_number == SIGTTOU;
  // A command that was in the background when the program came into the
  // foreground gets the terminal now.
  if (terminal_access && ForegroundGroup() == program_group &&
      GiveTerminalTo(child)) {
    SignalCommand(child, SIGCONT);
    return;
  }
  TakeTerminalBack(child);
  if (!StopProgram(signal_number) && terminal_access) {
    // The program could not stop and has no terminal to give: the command
    // is let go on now and then, never in a busy round.
    struct timespec pause = {1, 0};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
  if (ForegroundGroup() == program_group) GiveTerminalTo(child);
  SignalCommand(child, SIGCONT);
}

// What a signal's action is set to: its handler, and while one runs the
// other run-ending signals wait until the program has ended.
void SetAction(int signal_number, struct sigaction action) {
  sigemptyset(&action.sa_mask);
  for (int s : kRunEndingSignals) sigaddset(&action.sa_mask, s);
  sigaction(signal_number, &action, nullptr);
}

// The default action for `signal_number` again, and the signal let
// through, so that the next one acts by default.  Makes system calls only.
void BackToDefault(int signal_number) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// In a child of vfork, before its exec, a caught signal acts as its
// default action would: it ends the child.  Makes system calls only.
void ActInChild(int signal_number) {
  BackToDefault(signal_number);
  kill(getpid(), signal_number);
  _exit(128 + signal_number);
}

// SIGTERM and SIGHUP, and SIGINT and SIGQUIT while no command is there.
void OnRunEndingSignal(int signal_number) {
  if (getpid() != program_pid) ActInChild(signal_number);
  pid_t child = running_child;
  if (child > 0 && StillRunning(child)) {
    // The whole command gets the signal too, and the program leaves nothing
    // behind: it waits for the command before it ends.  A stopped command
    // acts on the signal once continued.
    SignalCommand(child, signal_number);
    SignalCommand(child, SIGCONT);
    siginfo_t info;
    while (waitid(P_PID, child, &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    // The terminal comes back while the command's group still exists.
    TakeTerminalBack(child);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  TakeTerminalBack(child);
  EndBySignal(signal_number);
}

void OnInterrupt(int signal_number, siginfo_t* info, void*) {
  if (getpid() != program_pid) ActInChild(signal_number);
  CommandState state = static_cast<CommandState>(command_state);
  if (state == kNoCommand) OnRunEndingSignal(signal_number);
  if (info == nullptr || info->si_code <= 0) return;  // sent by a process
  // The code it interrupted may be about to look at errno.
  int saved_errno = errno;
  bool passed_on = false;
  if (state == kRunning) {
    pid_t child = running_child;
    if (child > 0 && StillRunning(child)) {
      // It came to the program's group, so not to the command's, which
      // gets it now and decides.
      SignalCommand(child, signal_number);
      passed_on = true;
    }
  }
  if (!passed_on) interrupt_pending = signal_number;
  errno = saved_errno;
}

// A broken pipe: the write that met it fails, and that is all.
void OnBrokenPipe(int) {}

void SetHandler(int signal_number, void (*handler)(int), int flags = 0) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  SetAction(signal_number, action);
}

void SetInfoHandler(int signal_number,
                    void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action = {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  SetAction(signal_number, action);
}

bool IsIgnored(int signal_number) {
  struct sigaction old = {};
  return sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void PosixPlatform::InstallSignalHandling() {
  sigprocmask(SIG_SETMASK, nullptr, &start_mask);
  program_pid = getpid();
  program_group = getpgrp();
  // A signal ignored from the start (nohup, a background job) stays
  // ignored, for the program and for its commands.
  for (int signal_number : kRunEndingSignals) {
    if (IsIgnored(signal_number)) continue;
    if (signal_number == SIGINT || signal_number == SIGQUIT)
      SetInfoHandler(signal_number, OnInterrupt);
    else
      SetHandler(signal_number, OnRunEndingSignal);
  }
  if (!IsIgnored(SIGPIPE)) SetHandler(SIGPIPE, OnBrokenPipe, SA_RESTART);
}

void SetCommandTerminal(int fd) { terminal_fd = fd; }

void EnterCommand() {
  interrupt_pending = 0;
  running_child = 0;
  command_state = kStarting;
}

void ChildStarted() {
  pid_t self = getpid();
  running_child = self;
  setpgid(0, 0);
  if (ForegroundGroup() == program_group) {
    // From the new group, in the background: SIGTTOU held until the start
    // mask comes.
    sigset_t before;
    HoldTerminalStop(&before);
    tcsetpgrp(terminal_fd, self);
  }
  sigprocmask(SIG_SETMASK, &start_mask, nullptr);
}

void CommandStarted(pid_t child) {
  if (child <= 0) {
    // A child that never ran the command gives back what it took.
    TakeTerminalBack(running_child);
    running_child = 0;
    return;
  }
  // The state first: an interrupt from here on reaches the command itself.
  command_state = kRunning;
  // One kept so far goes on to the command, as if it had come a moment
  // later; it stays kept, and the run stops once the command has ended.
  int pending = interrupt_pending;
  if (pending != 0) SignalCommand(child, pending);
}

int WaitForCommand(pid_t child) {
  for (;;) {
    int status = -1;
    while (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    if (status == -1 || !WIFSTOPPED(status)) {
      TakeTerminalBack(child);
      return status;
    }
    OnCommandStopped(child, WSTOPSIG(status));
  }
}

void LeaveCommand(int wait_status) {
  running_child = 0;
  if (wait_status != -1 && WIFSIGNALED(wait_status)) {
    int signal_number = WTERMSIG(wait_status);
    if (signal_number == SIGINT || signal_number == SIGQUIT)
      EndBySignal(signal_number);
    // A hangup of the terminal reaches its foreground, which the command
    // held; it would have reached the program otherwise.
    if (signal_number == SIGHUP && TerminalHungUp()) EndBySignal(SIGHUP);
  }
  // The state first: an interrupt from here on ends the run in its handler,
  // one before was kept.
  command_state = kNoCommand;
  if (interrupt_pending != 0) EndBySignal(interrupt_pending);
}

void SetSignalPlace(const std::string& place) {
  place_length = 0;
  size_t length = std::min(place.size(), sizeof place_text);
  std::memcpy(place_text, place.data(), length);
  place_length = static_cast<sig_atomic_t>(length);
}

void EndBySignal(int signal_number) {
  // What the run had gathered is shown before the terminal is put back,
  // then the line that says where the run was.
  WriteGatheredOutput();
  RestoreTerminal();
  WriteEndLine(signal_number);
  BackToDefault(signal_number);
  raise(signal_number);
  _exit(128 + signal_number);  // should the signal not end the program
}

}  // namespace kestrano
