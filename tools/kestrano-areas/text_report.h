// kestrano-areas without --json: the settings, one row per area with its
// flags beneath it, and the summary line.  Board texts are shown as
// cp437.h's TerminalText.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_

#include <string>

#include "kestrano-areas/board_view.h"

namespace kestrano {

std::string TextReport(const BoardView& view);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_TEXT_REPORT_H_
