// Signals: a broken pipe never ends the program; SIGINT, SIGQUIT, SIGTERM
// and SIGHUP end it at once, by the same signal, after the terminal has
// been put back; commands are run the way system() runs them.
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

sigset_t start_mask;      // the signal mask the program started with
sigset_t changed;         // signals set away from their default here
sigset_t handled;         // run-ending signals caught here
sigset_t terminating;     // those of them that a command does not decide
sigset_t before_command;  // the mask while no command is being started
volatile sig_atomic_t running_child = 0;
// SIGINT or SIGQUIT that came while no command was there to get it.
volatile sig_atomic_t interrupt_pending = 0;

void OnRunEndingSignal(int signal_number) {
  pid_t child = running_child;
  if (child > 0) {
    // The command gets the signal too, and the program leaves nothing
    // behind: it waits for the command before it ends.
    kill(child, signal_number);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  EndBySignal(signal_number);
}

// SIGINT and SIGQUIT around a command.  One sent by a process (kill) is
// the command's business and is ignored, as system() does.  One from the
// terminal reaches the whole process group: while the command runs it got
// the signal as well and decides; before it exists, or once it has ended,
// nobody else got it, so it is kept, and the run stops.
void OnInterruptAroundCommand(int signal_number, siginfo_t* info, void*) {
  if (info == nullptr || info->si_code <= 0) return;  // sent by a process
  pid_t child = running_child;
  if (child > 0) {
    siginfo_t info;
    info.si_pid = 0;
    if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == 0)
      return;  // still running
  }
  interrupt_pending = signal_number;
}

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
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
  sigemptyset(&changed);
  sigemptyset(&handled);
  sigemptyset(&terminating);
  // A signal ignored from the start (nohup, a background job) stays
  // ignored, for the program and for its commands.
  for (int signal_number : kRunEndingSignals) {
    if (IsIgnored(signal_number)) continue;
    SetAction(signal_number, OnRunEndingSignal);
    sigaddset(&handled, signal_number);
    sigaddset(&changed, signal_number);
    if (signal_number == SIGTERM || signal_number == SIGHUP)
      sigaddset(&terminating, signal_number);
  }
  if (!IsIgnored(SIGPIPE)) {
    sigaddset(&changed, SIGPIPE);
    SetAction(SIGPIPE, SIG_IGN);
  }
}

bool SetCommandSignals(posix_spawnattr_t* attributes) {
  return posix_spawnattr_setsigmask(attributes, &start_mask) == 0 &&
         posix_spawnattr_setsigdefault(attributes, &changed) == 0 &&
         posix_spawnattr_setflags(attributes,
                                  POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

void EnterCommand() {
  interrupt_pending = 0;
  // SIGTERM and SIGHUP wait until the command exists, so that it gets them
  // too; SIGINT and SIGQUIT are never held back, so none is lost.
  sigprocmask(SIG_BLOCK, &terminating, &before_command);
  for (int signal_number : {SIGINT, SIGQUIT})
    if (sigismember(&handled, signal_number))
      SetInfoAction(signal_number, OnInterruptAroundCommand);
}

void CommandStarted(pid_t child) {
  running_child = child > 0 ? child : 0;
  // A signal that came before the command existed goes on to it, as if it
  // had come a moment later.
  int pending = interrupt_pending;
  if (child > 0 && pending != 0) kill(child, pending);
  sigprocmask(SIG_SETMASK, &before_command, nullptr);
}

void LeaveCommand(int wait_status) {
  sigprocmask(SIG_BLOCK, &handled, nullptr);
  running_child = 0;
  if (wait_status != -1 && WIFSIGNALED(wait_status)) {
    int signal_number = WTERMSIG(wait_status);
    if (signal_number == SIGINT || signal_number == SIGQUIT)
      EndBySignal(signal_number);
  }
  for (int signal_number : {SIGINT, SIGQUIT})
    if (sigismember(&handled, signal_number))
      SetAction(signal_number, OnRunEndingSignal);
  if (interrupt_pending != 0) EndBySignal(interrupt_pending);
  sigprocmask(SIG_SETMASK, &before_command, nullptr);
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
