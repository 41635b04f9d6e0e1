#include "dos/plain_name.h"

#include "base/ascii.h"

namespace kestrano {
namespace {

// Whether `base` (the part before the first dot, trailing blanks left
// out) is a Windows device name.  Code page 437's superscript two (byte
// 253) counts as a digit, as Windows counts it after COM and LPT.
bool IsWindowsDevice(std::string_view base) {
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper = AsciiUpperCase(std::string(base));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (upper == device) return true;
  if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 ||
                            upper.compare(0, 3, "LPT") == 0)) {
    unsigned char digit = static_cast<unsigned char>(upper[3]);
    return (digit >= '1' && digit <= '9') || digit == 253;
  }
  return false;
}

}  // namespace

std::string WhyNotPlainName(std::string_view name, bool windows_names) {
  if (name.empty()) return "the list-file name is empty";
  if (name.find_first_of("/\\") != std::string_view::npos)
    return "the list-file name is a path, not a name in the area's directory";
  if (name.find(':') != std::string_view::npos)
    return "the list-file name holds a drive colon, not a name in the area's"
           " directory";
  if (name == "." || name == "..")
    return "the list-file name names a directory, not a file";
  if (windows_names) {
    if (name.find_first_not_of(". ") == std::string_view::npos)
      return "the list-file name is only dots and blanks, which Windows takes"
             " for the directory";
    if (IsWindowsDevice(name.substr(0, name.find('.'))))
      return "the list-file name is a Windows device name, not a file";
  }
  return "";
}

}  // namespace kestrano
