// The drive map on Windows: KESTRANO_DRIVES ("C=D:\DOSBOX\C") with '/'
// between names, as the shared code writes host paths; without it, every
// real drive as itself.
#include <windows.h>

#include "dos/drive_map.h"
#include "host/common/wide_text.h"
#include "host/win32/environment.h"

namespace kestrano {

std::string SystemDriveMap() {
  std::optional<std::wstring> given = EnvironmentValue(L"KESTRANO_DRIVES");
  if (given && !given->empty()) return HostPathOf(*given);
  std::string map;
  DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    char letter = static_cast<char>('A' + i);
    map += std::string(1, letter) + "=" + letter + ":/;";
  }
  return map;
}

}  // namespace kestrano
