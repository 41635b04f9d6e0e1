// Win32 errors as std::error_code values that the shared code compares
// with std::errc.
#ifndef KESTRANO_PLATFORM_WIN32_ERROR_H_
#define KESTRANO_PLATFORM_WIN32_ERROR_H_

#include <windows.h>

#include <system_error>

namespace kestrano {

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
      return {static_cast<int>(error), std::system_category()};
  }
}

inline std::error_code LastError() { return ErrorOf(GetLastError()); }

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_WIN32_ERROR_H_
