// UTF-16 text of Win32 as UTF-8, for the helper programs' output.
#ifndef KESTRANO_TESTS_WINE_WIN32_UTF8_H_
#define KESTRANO_TESTS_WINE_WIN32_UTF8_H_

#include <windows.h>

#include <string>

inline std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string out(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

#endif  // KESTRANO_TESTS_WINE_WIN32_UTF8_H_
