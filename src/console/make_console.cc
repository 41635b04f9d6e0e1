#include "console/cell_console.h"
#include "console/console.h"
#include "console/redirected_console.h"
#include "console/terminal_console.h"
#include "platform/platform.h"

namespace kestrano {

std::unique_ptr<Console> MakeConsole(Platform& platform,
                                     bool redirected_text_only) {
  // The user's wishes come first: NO_COLOR (non-empty) asks for no colour,
  // TERM=dumb for no control sequence at all.
  std::optional<std::string> no_color = platform.GetEnv("NO_COLOR");
  bool colour = !no_color || no_color->empty();
  // A console of cells takes no control sequences, and TERM, when set,
  // speaks of some other terminal.
  if (platform.Screen() != nullptr) {
    if (platform.OutputIsTerminal())
      return std::make_unique<CellConsole>(platform, *platform.Screen(), colour);
    return std::make_unique<RedirectedConsole>(
        platform, platform.HasControllingTerminal() && !redirected_text_only,
        colour);
  }
  std::optional<std::string> term = platform.GetEnv("TERM");
  bool dumb = term && *term == "dumb";
  if (platform.OutputIsTerminal() && !dumb)
    return std::make_unique<TerminalConsole>(platform, colour);
  // A dumb terminal still shows glyphs: no board byte reaches it raw.
  return std::make_unique<RedirectedConsole>(
      platform,
      platform.HasControllingTerminal() && !dumb && !redirected_text_only,
      colour, platform.OutputIsTerminal() && dumb);
}

}  // namespace kestrano
