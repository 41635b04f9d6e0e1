// Prints its arguments, one blank between them, and no line end (UTF-8),
// for the runs whose commands leave the cursor in the middle of a line.
#include <windows.h>

#include <string>

#include "win32_utf8.h"

int wmain(int argc, wchar_t** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) out += (i > 1 ? " " : "") + Utf8(argv[i]);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
            &written, nullptr);
  return 0;
}
