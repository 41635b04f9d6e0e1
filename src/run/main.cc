// Kestrano: runs the file-list commands of a DOS board's file areas.
#include <cstring>
#include <memory>
#include <string>

#include "console/console.h"
#include "platform/platform.h"
#include "run/exit_status.h"
#include "run/help_text.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  // --help and --version, as the only word, are read before the words
  // become a DOS command tail (which would upper-case them): --help shows
  // the usage screen, as an empty command line does, and below it what
  // the program reads, the environment and the exit statuses.
  bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
  bool version = argc == 2 && std::strcmp(argv[1], "--version") == 0;
  std::unique_ptr<kestrano::Platform> platform =
      kestrano::MakePlatform(help || version ? 1 : argc, argv);
  for (const std::string& warning : platform->DriveMapWarnings())
    platform->Report(warning);
  if (version) {
    platform->WriteOutput(std::string("kestrano " KESTRANO_VERSION) +
                          kestrano::TextLineEnd());
    return kestrano::kExitSuccess;
  }
  // The help read through a pager or into a file is text alone: no
  // colour and no screen clearing on the terminal.
  std::unique_ptr<kestrano::Console> console =
      kestrano::MakeConsole(*platform, help);
  kestrano::RunDriver driver(*platform, *console);
  int status = driver.Run();
  if (help && status == kestrano::kExitSuccess) {
    kestrano::SetColour(*console, 7);
    for (const std::string& line : kestrano::HelpLines())
      console->PrintTextLine(line);
  }
  return status;
}
