#include "dos/drive_map.h"

#include "base/ascii.h"
#include "base/printable_text.h"
#include "dos/host_path.h"

namespace kestrano {
namespace {

constexpr const char* kDefaultRoot = "/";

// Why a map entry cannot be used, or empty when it can.
std::string EntryFault(const std::string& entry) {
  size_t equals = entry.find('=');
  if (equals == std::string::npos) return "no '='";
  if (equals != 1 || !IsAsciiLetter(entry[0]))
    return "a single drive letter must come before '='";
  if (equals + 1 == entry.size()) return "no directory after '='";
  if (!IsAbsoluteHostPath(std::string_view(entry).substr(2))) return "the directory is not an absolute path";
  return "";
}

// The entry as it was likely meant when a ':' stands where ';' belongs
// ("C=/a:E=/b", PATH's separator), with every such ':' made a ';'; empty
// when none does.
std::string WithSemicolons(const std::string& entry) {
  std::string meant = entry;
  bool changed = false;
  for (size_t i = 2; i + 2 < meant.size(); ++i) {
    if (meant[i] == ':' && IsAsciiLetter(meant[i + 1]) && meant[i + 2] == '=') {
      meant[i] = ';';
      changed = true;
    }
  }
  return changed ? meant : "";
}

}  // namespace

DriveMap ParseDriveMap(const char* map, std::vector<std::string>* warnings) {
  DriveMap drives;
  std::string text = map != nullptr ? map : "";
  bool any_fault = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;

    std::string fault = EntryFault(entry);
    char letter = AsciiUpper(entry[0]);
    if (fault.empty() && drives.roots.count(letter) != 0)
      fault = std::string("drive ") + letter + ": is already mapped";
    if (!fault.empty()) {
      any_fault = true;
      if (warnings != nullptr)
        warnings->push_back("KESTRANO_DRIVES entry \"" + PrintableText(entry) +
                            "\" ignored: " + fault);
      continue;
    }
    if (std::string meant = WithSemicolons(entry);
        !meant.empty() && warnings != nullptr)
      warnings->push_back("KESTRANO_DRIVES entry \"" + PrintableText(entry) +
                          "\" maps drive " + letter + ": to " +
                          PrintableText(entry.substr(2)) +
                          "; entries are separated by ';', not ':' (\"" +
                          PrintableText(meant) + "\")");
    std::string directory = entry.substr(2);
    // A root keeps its separator: "/", and a Windows drive's "X:/", which
    // without it would name that drive's working directory.
    size_t root = directory.size() >= 3 && directory[1] == ':' ? 3 : 1;
    while (directory.size() > root && directory.back() == '/') directory.pop_back();
    if (drives.roots.empty()) drives.first = letter;
    drives.roots[letter] = directory;
  }
  if (drives.roots.empty()) {
    if (any_fault && warnings != nullptr)
      warnings->push_back("KESTRANO_DRIVES maps no drive; drive C is /");
    drives.roots['C'] = kDefaultRoot;
    drives.first = 'C';
  }
  if (drives.roots.count('C') != 0) drives.first = 'C';
  return drives;
}

}  // namespace kestrano
