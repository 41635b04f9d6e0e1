// Prints what a command finds of the drives: the hidden environment
// entries =C: to =Z: that are set, one "=X:=DIRECTORY" line each, then its
// working directory (UTF-8, LF line ends).
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string out(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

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
