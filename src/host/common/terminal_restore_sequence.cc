/*
 * Appends the bytes for each flag that is set, margins before cursor.
 */
#include "host/common/terminal_restore_sequence.h"

#include "base/cursor_sequences.h"

namespace kestrano {

std::string RestoreSequence(const TerminalRestore& restore) {
  std::string bytes;
  // The literals are split so that the hex escapes don't swallow the digits 7 and 8.
  if (restore.reset_margins) bytes += "\x1b" "7\x1b[r\x1b" "8";
  if (restore.show_cursor) bytes += kShowCursor;
  return bytes;
}

}  // namespace kestrano
