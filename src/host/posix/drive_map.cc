// The drive map on POSIX systems: KESTRANO_DRIVES as it is given (unset:
// none, so drive C is "/").
#include <cstdlib>

#include "dos/drive_map.h"

namespace kestrano {

std::string SystemDriveMap() {
  const char* map = std::getenv("KESTRANO_DRIVES");
  return map != nullptr ? map : "";
}

}  // namespace kestrano
