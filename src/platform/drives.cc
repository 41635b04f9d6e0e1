// Stand-in until the full drive map: drive C is "/", paths as given.
#include "platform/drives.h"

namespace kestrano {

Drives Drives::FromMap(const char*, std::vector<std::string>*) {
  Drives drives;
  drives.drives_['C'] = Drive{"", {}};
  return drives;
}

void Drives::StartAt(const std::string&) {}

bool Drives::Exists(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return drives_.count(letter) != 0;
}

std::optional<std::string> Drives::Resolve(const std::string& dos_path) const {
  std::string path = dos_path;
  if (path.size() >= 2 && path[1] == ':') {
    if (!Exists(path[0])) return std::nullopt;
    path = path.substr(2);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool Drives::ChangeDrive(char letter) { return Exists(letter); }

bool Drives::ChangeDirectory(const std::string&) { return true; }

std::string Drives::CurrentDirectoryText() const { return "C:\\"; }

std::optional<std::string> Drives::HostWorkingDirectory() const {
  return std::nullopt;
}

}  // namespace kestrano
