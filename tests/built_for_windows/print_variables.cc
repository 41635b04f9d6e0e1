// Prints the value of each environment variable its arguments name, one a
// line, or "(unset)" for one that is not set (UTF-8, LF line ends).
#include <windows.h>

#include <string>

#include "win32_utf8.h"

int wmain(int argc, wchar_t** argv) {
  std::string out;
  static wchar_t value[32768];
  for (int i = 1; i < argc; ++i) {
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(argv[i], value, 32768);
    bool unset = size == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND;
    out += (unset ? std::string("(unset)") : Utf8(value)) + "\n";
  }
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
            &written, nullptr);
  return 0;
}
