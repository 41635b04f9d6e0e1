#include "console/console.h"
#include "console/redirected_console.h"
#include "platform/platform.h"

namespace kestrano {

std::unique_ptr<Console> MakeConsole(Platform& platform) {
  return std::make_unique<RedirectedConsole>(platform);
}

}  // namespace kestrano
