#include "platform/host_path.h"

#include "base/ascii.h"

namespace kestrano {

bool IsAbsoluteHostPath(std::string_view path) {
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  // D:\DOSBOX\C, or a share, \\SERVER\BBS.
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' &&
      separator(path[2]))
    return true;
  return path.size() >= 3 && separator(path[0]) && separator(path[1]);
}

}  // namespace kestrano
