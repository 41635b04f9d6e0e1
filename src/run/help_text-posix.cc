#include "run/help_text.h"

namespace kestrano {

std::vector<std::string> HelpLines() {
  return {
      "",
      "Reads KESTRANO.CFG in the current directory (board root, purge switch Y,",
      "two commands; lines ended by CR LF) and the area database",
      "MWORK\\FAREA.DAT under the board root.  Writes no file of its own.",
      "Environment:",
      "  KESTRANO_DRIVES  the directory of each DOS drive: C=/srv/dos;D=/mnt/cd",
      "                   (unset: drive C is /)",
      "  COMSPEC          the interpreter every command goes to, with /C;",
      "                   unset: kestrano runs each line itself (/bin/sh)",
      "  NO_COLOR         not empty: no colour",
      "Exit status: 0 every area and its commands succeeded; 1 an area or a",
      "  command failed; 2 the run stopped before its first area; 255 an",
      "  internal fault; 128+n ended by signal n (130: Ctrl-C).",
      "Dry run, nothing run: kestrano-areas n1 [n2] | ALL",
      "Manual: man kestrano",
  };
}

const char* TextLineEnd() { return "\n"; }

}  // namespace kestrano
