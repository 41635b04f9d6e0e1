// A console that records what the run asks of it, one event a line:
// "colour 7", "text ...", "line ...", "number 12", "clear", "command".
// It can be told to fail at a given event, as a broken console would.
#ifndef KESTRANO_TESTS_SUPPORT_RECORDING_CONSOLE_H_
#define KESTRANO_TESTS_SUPPORT_RECORDING_CONSOLE_H_

#include <string>
#include <vector>

#include "console/console.h"

namespace kestrano {

class RecordingConsole : public Console {
 public:
  std::vector<std::string> events;
  // An event that, when it is about to be recorded, fails instead.
  std::string fail_at;
  // Only the events from this many on fail (0: the first such event).
  int fail_after = 0;

  void SetColour(int foreground, int background, int border) override;
  void PrintText(std::string_view text) override;
  void PrintTextLine(std::string_view text) override;
  void PrintNumberLine(int16_t number) override;
  void ClearScreen() override { Record("clear"); }
  void CommandStarting(bool) override {}
  void CommandEnded() override {}

  // The printed texts alone, joined as a redirected console would show
  // them ("\n" for a line end), without colours.
  std::string Shown() const;

 private:
  void Record(const std::string& event);
  int seen_ = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_RECORDING_CONSOLE_H_
