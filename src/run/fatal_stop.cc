#include "run/fatal_stop.h"

#include "console/console.h"
#include "platform/platform.h"

namespace kestrano {
namespace {

// Writes one line through the console; should the console itself fail,
// straight to standard output.
void WriteLine(Platform& platform, Console* console, const std::string& text) {
  if (console != nullptr) {
    try {
      console->PrintTextLine(text);
      return;
    } catch (...) {
    }
  }
  platform.WriteOutput(text + "\r\n");
}

}  // namespace

int FatalStop(Platform& platform, Console* console, const std::string& what,
              const std::string& where) {
  WriteLine(platform, console, "");
  WriteLine(platform, console, "Fatal error: " + what + " (" + where + ")");
  if (platform.InputIsTerminal() && platform.OutputIsTerminal()) {
    WriteLine(platform, console, "");
    if (console != nullptr) {
      try {
        console->PrintText("Hit any key to return to system");
      } catch (...) {
        platform.WriteOutput("Hit any key to return to system");
      }
    } else {
      platform.WriteOutput("Hit any key to return to system");
    }
    platform.WaitForKey();
    WriteLine(platform, console, "");
  }
  return kFatalStopStatus;
}

}  // namespace kestrano
