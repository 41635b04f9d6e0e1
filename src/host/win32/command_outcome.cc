// How a command ended, in words for the program's messages.
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace kestrano {

std::string DescribeEnd(const CommandOutcome& outcome) {
  // Every line that is no drive change or CD goes to the interpreter, so
  // none is refused here.
  if (!outcome.started_program) return "started no program";
  // Exit codes are 32 bits; those of a program stopped by the system
  // (0xC000013A after Ctrl-C) read best in hexadecimal.
  unsigned code = static_cast<unsigned>(outcome.exit_status);
  std::string text = "ended with status " + std::to_string(code);
  if (code >= 0x80000000u) {
    char hex[16];
    std::snprintf(hex, sizeof hex, " (0x%08X)", code);
    text += hex;
  }
  return text;
}

}  // namespace kestrano
