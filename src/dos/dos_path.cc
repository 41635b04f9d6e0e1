/*
 * Takes DOS paths apart by scanning their characters, without asking the host whether a name
 * exists. ReadDosPathStart gives the offset where the names begin, and NextDosName resumes from
 * such an offset on each call until it returns false.
 */
#include "dos/dos_path.h"

#include "base/ascii.h"

namespace kestrano {

DosPathStart ReadDosPathStart(std::string_view dos_path) {
  DosPathStart start;
  if (HasDrivePrefix(dos_path)) {
    start.has_drive = true;
    start.drive = AsciiUpper(dos_path[0]);
    start.names_at = 2;
  }
  start.from_root = start.names_at < dos_path.size() &&
                    IsDosSeparator(dos_path[start.names_at]);
  return start;
}

bool NextDosName(std::string_view dos_path, size_t* at, std::string_view* name) {
  // Taking a name that ends the path leaves `*at` at size + 1, which this test also counts as the
  // end.
  while (*at < dos_path.size()) {
    size_t end = *at;
    while (end < dos_path.size() && !IsDosSeparator(dos_path[end])) ++end;
    *name = dos_path.substr(*at, end - *at);
    *at = end + 1;
    if (!name->empty() && *name != ".") return true;
  }
  return false;
}

std::string_view LastDosName(std::string_view dos_path) {
  size_t begin = HasDrivePrefix(dos_path) ? 2 : 0;
  size_t end = dos_path.size();
  while (end > begin && IsDosSeparator(dos_path[end - 1])) --end;
  // For "C:\BBS\" end is 6 here and start walks back to 3, giving "BBS".
  size_t start = end;
  while (start > begin && !IsDosSeparator(dos_path[start - 1])) --start;
  return dos_path.substr(start, end - start);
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
