#include "run/command_handover.h"

#include "base/ascii.h"
#include "base/failure.h"
#include "console/console.h"
#include "platform/platform.h"

namespace kestrano {

CommandOutcome CommandHandOver::HandOver(const std::string& line,
                                        size_t literal_from,
                                        const AreaFacts* area) {
  if (line.size() > kCommandLineLimit)
    throw Failure("the line is " + std::to_string(line.size()) +
                  " characters long, over the limit of " +
                  std::to_string(kCommandLineLimit) + "; not run");
  CommandOutcome outcome;
  if (line.empty()) return outcome;
  CommandRequest request{line, literal_from, area};
  console_.CommandStarting(platform_.StartsProgram(request));
  std::string error;
  bool handed_over = platform_.RunCommand(request, &outcome, &error);
  console_.CommandEnded();
  // The platform's own words, for the run to report once.
  if (!handed_over) throw Failure(error);
  // What a line the interpreter carried out itself shows (the directory CD
  // prints) is output like any other: glyphs on a terminal, the bytes
  // unchanged when redirected.
  if (!outcome.shown.empty()) console_.PrintTextLine(outcome.shown);
  return outcome;
}

void CommandHandOver::Report(const std::string& text) {
  console_.CommandStarting(false);
  platform_.Report(text);
  console_.CommandEnded();
}

bool IsDriveChange(const std::string& drive_command) {
  if (drive_command.size() != 2 || drive_command[1] != ':') return false;
  return IsAsciiLetter(drive_command[0]);
}

}  // namespace kestrano
