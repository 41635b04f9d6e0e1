// How a command ended, in words for the program's messages.
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace kestrano {

std::string DescribeEnd(const CommandOutcome& outcome) {
  // Refusal and a failed start are told first, so the status and signal are used only for a
  // program that started.
  if (outcome.refused)
    return "was not run: the line holds only the list-file name, which is no "
           "command";
  if (!outcome.started_program) return "started no program";
  if (outcome.signal_number == 0)
    return "ended with status " + std::to_string(outcome.exit_status);
  std::string text = "ended by signal " + std::to_string(outcome.signal_number);
  // strsignal may give null; the text then stops at the number, as in "ended by signal 2".
  if (const char* name = strsignal(outcome.signal_number)) {
    text += " (";
    text += name;
    text += ")";
  }
  return text;
}

}  // namespace kestrano
