#include "run/help_text.h"

namespace kestrano {

std::vector<std::string> HelpLines() {
  SystemHelpText system = SystemHelp();
  std::vector<std::string> lines = {
      "",
      "Reads KESTRANO.CFG in the current directory (board root, purge switch Y,",
      "two commands; lines ended by CR LF) and the area database",
      "MWORK\\FAREA.DAT under the board root.  Writes no file of its own.",
      "Environment:",
  };
  lines.insert(lines.end(), system.environment.begin(), system.environment.end());
  lines.push_back("Exit status: 0 every area and its commands succeeded; 1 an area or a");
  lines.push_back("  command failed; 2 the run stopped before its first area; 255 an");
  lines.push_back("  internal fault; " + system.last_status);
  lines.push_back("Dry run, nothing run: kestrano-areas n1 [n2] | ALL");
  lines.push_back(system.more);
  return lines;
}

}  // namespace kestrano
