#include <cstdlib>

#include "dos/drive_map.h"

namespace kestrano {

std::string SystemDriveMap() {
  const char* map = std::getenv("KESTRANO_DRIVES");
  return map != nullptr ? map : "";
}

}  // namespace kestrano
