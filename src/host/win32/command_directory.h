// Windows only: the working directories cmd.exe accepts; sh takes any
// directory.
// The directories cmd.exe can run a command in.  It takes its working
// directory as a drive and a path of at most MAX_PATH - 2 characters (room
// for the '\' it adds and the NUL); given anything else (a longer path, a
// "\\?\" path, a share "\\SERVER\BBS"), it says so and starts in the
// Windows directory instead, where the command would then write.
#ifndef KESTRANO_HOST_WIN32_COMMAND_DIRECTORY_H_
#define KESTRANO_HOST_WIN32_COMMAND_DIRECTORY_H_

#include <windows.h>

#include <string>
#include <string_view>

namespace kestrano {

// The longest working directory cmd.exe takes, '\' at its end not counted.
inline constexpr size_t kLongestCmdDirectory = MAX_PATH - 2;

// Why cmd.exe cannot run a command in `directory` (a full Win32 path),
// in words; empty when it can.
inline std::string CmdDirectoryFault(std::wstring_view directory) {
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  if (directory.size() >= 2 && separator(directory[0]) && separator(directory[1])) {
    if (directory.size() >= 4 && (directory[2] == L'?' || directory[2] == L'.') &&
        separator(directory[3]))
      return "cmd.exe cannot run a command in a \\\\?\\ or \\\\.\\ path";
    return "cmd.exe cannot run a command in a UNC path (map a drive letter to the share)";
  }
  size_t length = directory.size();
  if (length > 3 && separator(directory[length - 1])) --length;
  if (length > kLongestCmdDirectory)
    return "cmd.exe cannot run a command in a directory longer than " +
           std::to_string(kLongestCmdDirectory) + " characters (" +
           std::to_string(length) + ")";
  return "";
}

}  // namespace kestrano

#endif  // KESTRANO_HOST_WIN32_COMMAND_DIRECTORY_H_
