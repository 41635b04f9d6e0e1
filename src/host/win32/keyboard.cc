// The keyboard, for the key prompt of a fatal stop: one key from the
// console's input, and the rest discarded.
#include <windows.h>

#include "host/win32/host_platform.h"

namespace kestrano {
namespace {

// Shift, Ctrl, Alt and the lock keys alone are no key, as on the PC.
bool IsModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Win32Platform::WaitForKey() {
  FlushOutput();  // the prompt is shown before the key is waited for
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  DWORD mode;
  if (!GetConsoleMode(input, &mode)) {
    CloseHandle(input);
    return;
  }
  // Every key counts, Ctrl-C too; none is echoed.
  SetConsoleMode(input, 0);
  // Keys typed before the prompt could be read are not the answer.
  Sleep(100);
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsModifier(record.Event.KeyEvent.wVirtualKeyCode))
      break;
  }
  // Nor is the rest of a key that sends several.
  Sleep(50);
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, mode);
  CloseHandle(input);
  if (ControlCNoted()) StopOnControlC();
}

}  // namespace kestrano
