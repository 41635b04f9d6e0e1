#include "platform/dos_path.h"

#include "base/ascii.h"

namespace kestrano {

DosPath SplitDosPath(std::string_view dos_path) {
  DosPath path;
  size_t at = 0;
  if (HasDrivePrefix(dos_path)) {
    path.has_drive = true;
    path.drive = AsciiUpper(dos_path[0]);
    at = 2;
  }
  path.from_root = at < dos_path.size() && IsDosSeparator(dos_path[at]);
  while (at < dos_path.size()) {
    size_t end = at;
    while (end < dos_path.size() && !IsDosSeparator(dos_path[end])) ++end;
    std::string_view name = dos_path.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    path.names.emplace_back(name);
  }
  return path;
}

bool IsBareName(std::string_view name) {
  return name.find_first_of("\\/") == std::string_view::npos &&
         !HasDrivePrefix(name);
}

std::string DosDirectoryText(char letter,
                             const std::vector<std::string>& names) {
  std::string text = std::string(1, letter) + ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += '\\';
    text += names[i];
  }
  return text;
}

}  // namespace kestrano
