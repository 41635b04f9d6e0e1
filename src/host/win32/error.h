// Windows only: Win32 error numbers; POSIX calls give errno, which
// std::errc already names.
// Win32 errors as std::error_code values that the shared code compares
// with std::errc.
#ifndef KESTRANO_HOST_WIN32_ERROR_H_
#define KESTRANO_HOST_WIN32_ERROR_H_

#include <windows.h>

#include <string>
#include <system_error>

#include "host/common/wide_text.h"

namespace kestrano {

// Win32 error codes in the system's own words (FormatMessageW), as UTF-8,
// without the line end and the full stop the system puts after them; a
// "%1" the message has for the program's name reads "it".
class Win32ErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }
  std::string message(int code) const override {
    wchar_t* text = nullptr;
    DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0,
        nullptr);
    std::wstring words = size > 0 && text != nullptr ? std::wstring(text, size) : L"";
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                              words.back() == L' ' || words.back() == L'.'))
      words.pop_back();
    if (words.empty()) return "Windows error " + std::to_string(code);
    for (size_t at = words.find(L"%1"); at != std::wstring::npos; at = words.find(L"%1"))
      words.replace(at, 2, L"it");
    return Utf8(words);
  }
};

inline const std::error_category& Win32Category() {
  static const Win32ErrorCategory category;
  return category;
}

// A Win32 error as the error the shared code compares with std::errc, in
// the same words as on other systems where there is one.
inline std::error_code ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    default:
      return {static_cast<int>(error), Win32Category()};
  }
}

inline std::error_code LastError() { return ErrorOf(GetLastError()); }

}  // namespace kestrano

#endif  // KESTRANO_HOST_WIN32_ERROR_H_
