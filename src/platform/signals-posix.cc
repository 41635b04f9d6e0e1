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
sigset_t before_command;  // the mask while no command is being started
volatile sig_atomic_t running_child = 0;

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

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // One handler at a time: the others wait until the program has ended.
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
  // A signal ignored from the start (nohup, a background job) stays
  // ignored, for the program and for its commands.
  for (int signal_number : kRunEndingSignals) {
    if (IsIgnored(signal_number)) continue;
    SetAction(signal_number, OnRunEndingSignal);
    sigaddset(&handled, signal_number);
    sigaddset(&changed, signal_number);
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
  sigprocmask(SIG_BLOCK, &handled, &before_command);
  for (int signal_number : {SIGINT, SIGQUIT})
    if (sigismember(&handled, signal_number)) SetAction(signal_number, SIG_IGN);
}

void CommandStarted(pid_t child) {
  running_child = child > 0 ? child : 0;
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
