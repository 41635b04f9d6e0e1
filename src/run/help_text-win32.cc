#include "run/help_text.h"

namespace kestrano {

std::vector<std::string> HelpLines() {
  return {
      "",
      "Reads KESTRANO.CFG in the current directory (board root, purge switch Y,",
      "two commands; lines ended by CR LF) and the area database",
      "MWORK\\FAREA.DAT under the board root.  Writes no file of its own.",
      "Environment:",
      "  KESTRANO_DRIVES  the directory of each DOS drive: C=D:\\DOSBOX\\C;D=E:\\",
      "                   (unset: every drive is itself)",
      "  COMSPEC          the interpreter every command goes to (cmd.exe)",
      "  NO_COLOR         not empty: the console's own colours",
      "Exit status: 0 every area and its commands succeeded; 1 an area or a",
      "  command failed; 2 the run stopped before its first area; 255 an",
      "  internal fault; 0xC000013A stopped by Ctrl-C.",
      "Dry run, nothing run: kestrano-areas n1 [n2] | ALL",
      "More: README-Windows.txt and docs\\kestrano.txt in the program's folder",
  };
}

}  // namespace kestrano
