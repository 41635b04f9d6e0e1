// The ECMA-48 / xterm sequences that hide and show a terminal's cursor:
// the console hides it while it draws, and the host shows it again at an
// exit that comes while it is hidden.
#ifndef KESTRANO_BASE_CURSOR_SEQUENCES_H_
#define KESTRANO_BASE_CURSOR_SEQUENCES_H_

namespace kestrano {

inline constexpr char kHideCursor[] = "\x1b[?25l";
inline constexpr char kShowCursor[] = "\x1b[?25h";

}  // namespace kestrano

#endif  // KESTRANO_BASE_CURSOR_SEQUENCES_H_
