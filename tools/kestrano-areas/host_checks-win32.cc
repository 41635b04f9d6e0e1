#include "kestrano-areas/host_checks.h"

#include <windows.h>

#include "platform/host_files.h"
#include "platform/win32_text.h"

namespace kestrano {

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PathIsRunnable(const std::string& path) {
  // Windows runs any file it can open; whether it is a program is told by
  // its name, not by a permission.
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathIsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> RealPath(const std::string& path) {
  return MakeHostFiles()->Canonical(path);
}

bool CommandsGoToTheShell() { return false; }

std::string ShellDefaultPath() { return ""; }

}  // namespace kestrano
