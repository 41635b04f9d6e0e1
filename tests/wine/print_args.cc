// Prints how it was started, for the hand-over tests: the number of its
// arguments, then each argument in brackets on a line of its own (UTF-8),
// as the C runtime split its command line.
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

int wmain(int argc, wchar_t** argv) {
  std::string out = "argc=" + std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) out += "[" + Utf8(argv[i]) + "]\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(),
            static_cast<DWORD>(out.size()), &written, nullptr);
  return 0;
}
