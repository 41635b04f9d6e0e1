#include "console/command_handover.h"

#include "console/console.h"
#include "platform/platform.h"
#include "run/failure.h"

namespace kestrano {

CommandOutcome CommandHandOver::HandOver(const std::string& line,
                                        size_t literal_from,
                                        const AreaFacts* area) {
  if (line.size() > kCommandLineLimit)
    throw Failure("command line of " + std::to_string(line.size()) +
                  " characters exceeds the limit of 124");
  CommandOutcome outcome;
  if (line.empty()) return outcome;
  CommandRequest request{line, literal_from, area};
  console_.CommandStarting(platform_.StartsProgram(request));
  std::string error;
  bool handed_over = platform_.RunCommand(request, &outcome, &error);
  console_.CommandEnded();
  if (!handed_over) throw Failure("command \"" + line + "\": " + error);
  return outcome;
}

bool IsDriveChange(const std::string& drive_command) {
  if (drive_command.size() != 2 || drive_command[1] != ':') return false;
  char letter = drive_command[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace kestrano
