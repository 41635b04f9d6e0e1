#include "support/recording_console.h"

#include "base/failure.h"

namespace kestrano {

void RecordingConsole::Record(const std::string& event) {
  if (!fail_at.empty() && event == fail_at && seen_++ >= fail_after)
    throw Failure("console failure injected at " + event);
  events.push_back(event);
}

void RecordingConsole::SetColour(int foreground, int background, int border) {
  if (background != 0 || border != 0)
    Record("colour " + std::to_string(foreground) + "," +
           std::to_string(background) + "," + std::to_string(border));
  else
    Record("colour " + std::to_string(foreground));
}

void RecordingConsole::PrintText(std::string_view text) {
  Record("text " + std::string(text));
}

void RecordingConsole::PrintTextLine(std::string_view text) {
  Record("line " + std::string(text));
}

void RecordingConsole::PrintNumberLine(int16_t number) {
  Record("number " + std::to_string(number));
}

std::string RecordingConsole::Shown() const {
  std::string shown;
  for (const std::string& event : events) {
    if (event.rfind("text ", 0) == 0) {
      shown += event.substr(5);
    } else if (event.rfind("line ", 0) == 0) {
      shown += event.substr(5) + "\n";
    } else if (event.rfind("number ", 0) == 0) {
      int n = std::stoi(event.substr(7));
      shown += (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " \n";
    }
  }
  return shown;
}

}  // namespace kestrano
