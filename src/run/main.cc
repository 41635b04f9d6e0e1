// Kestrano: runs the file-list commands of a DOS board's file areas.
#include <cstring>
#include <memory>

#include "console/console.h"
#include "platform/platform.h"
#include "run/exit_status.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  // --help and --version, as the only word, are read before the words
  // become a DOS command tail (which would upper-case them): --help shows
  // the usage screen, as an empty command line does.
  bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
  bool version = argc == 2 && std::strcmp(argv[1], "--version") == 0;
  std::unique_ptr<kestrano::Platform> platform =
      kestrano::MakePlatform(help || version ? 1 : argc, argv);
  if (version) {
    // The line ends as the system's other programs end theirs.
#ifdef _WIN32
    platform->WriteOutput("kestrano " KESTRANO_VERSION "\r\n");
#else
    platform->WriteOutput("kestrano " KESTRANO_VERSION "\n");
#endif
    return kestrano::kExitSuccess;
  }
  std::unique_ptr<kestrano::Console> console = kestrano::MakeConsole(*platform);
  kestrano::RunDriver driver(*platform, *console);
  return driver.Run();
}
