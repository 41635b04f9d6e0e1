// Kestrano: runs the file-list commands of a DOS board's file areas.
#include <memory>

#include "console/console.h"
#include "platform/platform.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  std::unique_ptr<kestrano::Platform> platform =
      kestrano::MakePosixPlatform(argc, argv);
  std::unique_ptr<kestrano::Console> console = kestrano::MakeConsole(*platform);
  kestrano::RunDriver driver(*platform, *console);
  return driver.Run();
}
