#include "run/help_text.h"

namespace kestrano {

SystemHelpText SystemHelp() {
  return {
      {
          "  KESTRANO_DRIVES  the directory of each DOS drive: C=/srv/dos;D=/mnt/cd",
          "                   (unset: drive C is /)",
          "  COMSPEC          the interpreter every command goes to, with /C;",
          "                   unset: kestrano runs each line itself (/bin/sh)",
          "  NO_COLOR         not empty: no colour",
      },
      "128+n ended by signal n (130: Ctrl-C).",
      "Manual: man kestrano",
  };
}

const char* TextLineEnd() { return "\n"; }

}  // namespace kestrano
