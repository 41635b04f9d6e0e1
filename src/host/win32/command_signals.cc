// Ctrl-C and Ctrl-Break: the console sends them to every program attached
// to it, the running command included, which deals with them as it will.
// The handler only notes them; the run stops once the command has ended
// (host/win32/process.cc), or at its next output.
#include <windows.h>

#include <atomic>

#include "host/win32/host_platform.h"

namespace kestrano {
namespace {

std::atomic<bool> noted{false};

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  noted = true;
  return TRUE;
}

}  // namespace

void InstallControlCHandler() { SetConsoleCtrlHandler(OnControl, TRUE); }

bool ControlCNoted() { return noted; }

}  // namespace kestrano
