// Handing a command line to the command interpreter.
#ifndef KESTRANO_RUN_COMMAND_HANDOVER_H_
#define KESTRANO_RUN_COMMAND_HANDOVER_H_

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace kestrano {

class Console;
class Platform;

// The longest command line the interpreter takes.
inline constexpr size_t kCommandLineLimit = 124;

class CommandHandOver {
 public:
  CommandHandOver(Platform& platform, Console& console)
      : platform_(platform), console_(console) {}

  // Hands `line` to the interpreter and waits for it to end, and tells how
  // the program it started ended.  A line longer than 124 bytes, or one
  // that cannot be handed over, is a Failure that says why in words; an
  // empty line is not handed over at all.  `literal_from` marks a tail of
  // the line that the program's own interpreter passes on as one literal
  // word, `area` the area the line belongs to (see Platform::RunCommand).
  CommandOutcome HandOver(const std::string& line,
                          size_t literal_from = std::string::npos,
                          const AreaFacts* area = nullptr);

  // Writes one message line on standard error (Platform::Report).  It may
  // show on the same screen as the console, so the console takes over the
  // cursor after it, as after a command.
  void Report(const std::string& text);

 private:
  Platform& platform_;
  Console& console_;
};

// Whether a drive command is a drive letter and a colon, the only form
// that is handed over as a drive change.
bool IsDriveChange(const std::string& drive_command);

}  // namespace kestrano

#endif  // KESTRANO_RUN_COMMAND_HANDOVER_H_
