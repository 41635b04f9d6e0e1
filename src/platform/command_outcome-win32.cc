// How a command ended, in words for the program's messages.
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace kestrano {

std::string DescribeEnd(const CommandOutcome& outcome) {
  if (outcome.refused)
    return "was not run: the line holds only the list-file name, which is no "
           "command";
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
