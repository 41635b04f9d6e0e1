// Prints what a command finds of the drives: the hidden environment
// entries =C: to =Z: that are set, one "=X:=DIRECTORY" line each, then its
// working directory (UTF-8, LF line ends).
#include <windows.h>

#include <string>

#include "win32_utf8.h"

int main() {
  std::string out;
  wchar_t value[32768];
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    wchar_t name[] = {L'=', letter, L':', L'\0'};
    if (GetEnvironmentVariableW(name, value, 32768) > 0)
      out += Utf8(name) + "=" + Utf8(value) + "\n";
  }
  GetCurrentDirectoryW(32768, value);
  out += Utf8(value) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
            &written, nullptr);
  return 0;
}
