// Signals: a broken pipe never ends the program; SIGINT, SIGQUIT, SIGTERM
// and SIGHUP end it at once, by the same signal, after the terminal has
// been put back; commands are run the way system() runs them.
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
//   kRunning    the command runs.  A SIGINT or SIGQUIT from the terminal
//               reached the whole process group, the command too, which
//               decides; one that finds the command already ended is kept,
//               and the run stops.  SIGINT and SIGQUIT sent by a process
//               (kill) are ignored in both states, as system() does.
//
// SIGTERM and SIGHUP end the program in every state; a command still
// running gets the signal too and is waited for.
//
// The command is started with vfork, with no signal held back.  The child
// borrows the program's memory and stack until its exec; before anything
// else it puts its own pid where the handlers look for the command
// (ChildStarted), while the program is still suspended in the vfork, so
// from the moment the program goes on, SIGTERM and SIGHUP find the
// command.  The child then takes the program's start mask.  A signal that
// reaches the child before its exec runs one of the program's handlers
// there; every handler first tells which process it runs in, and in the
// child it only acts as the default action would, so the signal acts on
// the child alone and the program's memory is not touched.  The exec puts
// back the default action for every signal the program catches, which is
// why a broken pipe is caught (and passed over) rather than ignored: an
// ignored signal would stay ignored in the command.  What becomes of a
// terminal SIGINT (or SIGQUIT) that comes while the command is starting:
//   - before the vfork: only the program has it; its handler finds the
//     state kStarting and keeps it, and CommandStarted sends it on to the
//     command, which would not have had it otherwise;
//   - after the vfork: the child has it too (the kernel gives a signal for
//     the process group to both), acted on by default before or during its
//     exec; the program, which waits in the vfork until then, handles it
//     afterwards, still in kStarting.  It cannot tell this case from the
//     one before, and keeps it as well: the command may be sent the same
//     signal once more, which ends it no differently, and the run stops.
// No case loses the interrupt: the command gets it, or the run stops.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/command_signals.h"
#include "platform/posix_platform.h"
#include "platform/terminal_restore.h"

namespace kestrano {
namespace {

constexpr int kRunEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

enum CommandState : sig_atomic_t { kNoCommand, kStarting, kRunning };

sigset_t start_mask;  // the signal mask the program started with
pid_t program_pid = 0;
volatile sig_atomic_t command_state = kNoCommand;
volatile sig_atomic_t running_child = 0;  // the command's pid, or 0
// A SIGINT or SIGQUIT from the terminal that the command may not have had.
volatile sig_atomic_t interrupt_pending = 0;

// Whether `child`, a child of this process, has not ended yet.
bool StillRunning(pid_t child) {
  siginfo_t info;
  info.si_pid = 0;
  return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// In a child of vfork, before its exec, a caught signal acts as its
// default action would: it ends the child.  Makes system calls only.
void ActInChild(int signal_number) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  kill(getpid(), signal_number);
  _exit(128 + signal_number);
}

// SIGTERM and SIGHUP, and SIGINT and SIGQUIT while no command is there.
void OnRunEndingSignal(int signal_number) {
  if (getpid() != program_pid) ActInChild(signal_number);
  pid_t child = running_child;
  if (child > 0 && StillRunning(child)) {
    // The command gets the signal too, and the program leaves nothing
    // behind: it waits for the command before it ends.
    kill(child, signal_number);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  EndBySignal(signal_number);
}

void OnInterrupt(int signal_number, siginfo_t* info, void*) {
  if (getpid() != program_pid) ActInChild(signal_number);
  CommandState state = static_cast<CommandState>(command_state);
  if (state == kNoCommand) OnRunEndingSignal(signal_number);
  if (info == nullptr || info->si_code <= 0) return;  // sent by a process
  if (state == kRunning) {
    pid_t child = running_child;
    if (child > 0 && StillRunning(child)) return;  // the command decides
  }
  interrupt_pending = signal_number;
}

// A broken pipe: the write that met it fails, and that is all.
void OnBrokenPipe(int) {}

void SetAction(int signal_number, void (*handler)(int), int flags = 0) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  // One handler at a time: the others wait until the program has ended.
  for (int s : kRunEndingSignals) sigaddset(&action.sa_mask, s);
  sigaction(signal_number, &action, nullptr);
}

void SetInfoAction(int signal_number,
                   void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action = {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int s : kRunEndingSignals) sigaddset(&action.sa_mask, s);
  sigaction(signal_number, &action, nullptr);
}

bool IsIgnored(int signal_number) {
  struct sigaction old = {};
  return sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void PosixPlatform::InstallSignalHandling() {
  sigprocmask(SIG_SETMASK, nullptr, &start_mask);
  program_pid = getpid();
  // A signal ignored from the start (nohup, a background job) stays
  // ignored, for the program and for its commands.
  for (int signal_number : kRunEndingSignals) {
    if (IsIgnored(signal_number)) continue;
    if (signal_number == SIGINT || signal_number == SIGQUIT)
      SetInfoAction(signal_number, OnInterrupt);
    else
      SetAction(signal_number, OnRunEndingSignal);
  }
  if (!IsIgnored(SIGPIPE)) SetAction(SIGPIPE, OnBrokenPipe, SA_RESTART);
}

void EnterCommand() {
  interrupt_pending = 0;
  command_state = kStarting;
}

void ChildStarted() {
  running_child = getpid();
  sigprocmask(SIG_SETMASK, &start_mask, nullptr);
}

void CommandStarted(pid_t child) {
  if (child <= 0) {
    running_child = 0;
    return;
  }
  // The state first: an interrupt from here on reaches the command itself.
  command_state = kRunning;
  // One kept so far goes on to the command, as if it had come a moment
  // later; it stays kept, and the run stops once the command has ended.
  int pending = interrupt_pending;
  if (pending != 0) kill(child, pending);
}

void LeaveCommand(int wait_status) {
  running_child = 0;
  if (wait_status != -1 && WIFSIGNALED(wait_status)) {
    int signal_number = WTERMSIG(wait_status);
    if (signal_number == SIGINT || signal_number == SIGQUIT)
      EndBySignal(signal_number);
  }
  // The state first: an interrupt from here on ends the run in its handler,
  // one before was kept.
  command_state = kNoCommand;
  if (interrupt_pending != 0) EndBySignal(interrupt_pending);
}

void EndBySignal(int signal_number) {
  RestoreTerminal();
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // should the signal not end the program
}

}  // namespace kestrano
