// Prints how it was started, for the hand-over tests: the number of its
// arguments, then each argument in brackets on a line of its own (UTF-8),
// as the C runtime split its command line.
#include <windows.h>

#include <string>

#include "win32_utf8.h"

int wmain(int argc, wchar_t** argv) {
  std::string out = "argc=" + std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) out += "[" + Utf8(argv[i]) + "]\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(),
            static_cast<DWORD>(out.size()), &written, nullptr);
  return 0;
}
