// A command interpreter that goes on after Ctrl-C, for the test that the
// run stops once the command has ended, not at the Ctrl-C itself, and not
// by the command's status.
//
//   outlasts_ctrl_c.exe --start PROGRAM [ARGUMENT...]
//     runs PROGRAM with COMSPEC naming this program (wine's own COMSPEC
//     cannot be set from outside it), ignoring Ctrl-C, and ends with
//     PROGRAM's status;
//   outlasts_ctrl_c.exe ANYTHING (as PROGRAM's interpreter)
//     says it waits, waits until a Ctrl-C has come and two seconds more,
//     then leaves a file OUTLASTED in its directory and ends with status 0.
#include <windows.h>

#include <string>

namespace {

volatile LONG interrupted = 0;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  InterlockedExchange(&interrupted, 1);
  return TRUE;
}

BOOL WINAPI Ignore(DWORD event) { return event == CTRL_C_EVENT; }

int Start(const wchar_t* command_line) {
  // A handler of its own, not the ignore flag, which PROGRAM would inherit.
  SetConsoleCtrlHandler(Ignore, TRUE);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetEnvironmentVariableW(L"COMSPEC", self);
  std::wstring line = command_line;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process))
    return 127;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace

int main() {
  std::wstring line = GetCommandLineW();
  size_t start = line.find(L" --start ");
  if (start != std::wstring::npos) return Start(line.c_str() + start + 9);
  SetConsoleCtrlHandler(OnControl, TRUE);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "waiting\r\n", 9, &written, nullptr);
  for (int i = 0; i < 600 && !interrupted; ++i) Sleep(50);
  Sleep(2000);
  HANDLE file = CreateFileW(L"OUTLASTED", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(file);
  return 0;
}
