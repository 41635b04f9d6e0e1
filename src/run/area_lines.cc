#include "run/area_lines.h"

#include "base/ascii.h"
#include "dos/dos_line.h"
#include "run/text.h"

namespace kestrano {

std::string DriveCommand(const std::string& area_path) {
  return FirstCharacters(area_path, 2);
}

std::string DirectoryCommand(const std::string& area_path) {
  return JoinText({"CD ", area_path});
}

std::string AreaCommandLine(const std::string& command,
                            const std::string& list_file) {
  return JoinText({command, " ", list_file});
}

bool NamesNoDirectory(const std::string& area_path) {
  for (char c : area_path)
    if (!IsBlank(c)) return false;
  return true;
}

bool NamesNoCommand(const std::string& command) {
  return NamesNoDirectory(command);
}

char NamedDrive(const std::string& area_path) {
  size_t at = 0;
  while (at < area_path.size() && IsBlank(area_path[at])) ++at;
  if (area_path.size() - at < 2 || area_path[at + 1] != ':') return 0;
  return IsAsciiLetter(area_path[at]) ? AsciiUpper(area_path[at]) : 0;
}

}  // namespace kestrano
