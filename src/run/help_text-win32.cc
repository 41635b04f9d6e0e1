#include "run/help_text.h"

namespace kestrano {

SystemHelpText SystemHelp() {
  return {
      {
          "  KESTRANO_DRIVES  the directory of each DOS drive: C=D:\\DOSBOX\\C;D=E:\\",
          "                   (unset: every drive is itself)",
          "  COMSPEC          the interpreter every command goes to (cmd.exe)",
          "  NO_COLOR         not empty: the console's own colours",
      },
      "0xC000013A stopped by Ctrl-C.",
      "More: README-Windows.txt and docs\\kestrano.txt in the program's folder",
  };
}

const char* TextLineEnd() { return "\r\n"; }

}  // namespace kestrano
