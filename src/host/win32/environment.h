// Windows only: Windows finds an environment variable case-blind; POSIX
// reads environ as it is.
// The program's own environment variables on Windows, found by name as
// Windows finds them (case-blind).
#ifndef KESTRANO_HOST_WIN32_ENVIRONMENT_H_
#define KESTRANO_HOST_WIN32_ENVIRONMENT_H_

#include <windows.h>

#include <optional>
#include <string>

namespace kestrano {

// The value of variable `name`; nullopt when it is not set.
inline std::optional<std::wstring> EnvironmentValue(const wchar_t* name) {
  SetLastError(ERROR_SUCCESS);  // an empty value gives 0 as well
  DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  size = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(size);
  return value;
}

}  // namespace kestrano

#endif  // KESTRANO_HOST_WIN32_ENVIRONMENT_H_
