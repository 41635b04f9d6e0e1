// kestrano-areas without --json: the settings, the flags of the whole
// board, one row per area with its flags beneath it, and the summary line.
// Board texts are shown as cp437.h's TerminalText, host paths as HostText.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_

#include <cstddef>
#include <string>

#include "kestrano-areas/board_view.h"

namespace kestrano {

// `width` is the terminal's width, which every line is made to fit: long
// cells are cut with a "…" where they are cut, longer lines wrapped at
// blanks.  0: no limit, every text whole.
std::string TextReport(const BoardView& view, size_t width = 0);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_
