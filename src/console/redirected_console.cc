#include "console/redirected_console.h"

#include "platform/platform.h"

namespace kestrano {

RedirectedConsole::RedirectedConsole(Platform& platform) : platform_(platform) {
  if (std::optional<ScreenSize> size = platform.TerminalSize())
    width_ = size->columns;
}

void RedirectedConsole::SetColour(int foreground, int background, int border) {
  CheckColour(foreground, background, border);
}

void RedirectedConsole::ClearScreen() {}

void RedirectedConsole::WriteItem(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    switch (c) {
      case '\n':
      case '\r':
        out += "\r\n";
        column_ = 1;
        break;
      case 11:
      case 12:
        out += c;
        column_ = 1;
        break;
      case '\t':
        out += c;
        column_ = ((column_ - 1) / 8 + 1) * 8 + 1;
        break;
      default:
        out += c;
        ++column_;
    }
  }
  platform_.WriteOutput(out);
}

void RedirectedConsole::LineEnd() {
  platform_.WriteOutput("\r\n");
  column_ = 1;
}

}  // namespace kestrano
