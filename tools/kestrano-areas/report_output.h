// Where the lister's text goes: standard output or standard error, as
// UTF-8.  On Windows a stream that is a console gets the text as wide
// characters (WriteConsoleW), so that "…" and the board's code page 437
// glyphs show as themselves whatever the console's code page; a redirected
// stream gets the UTF-8 bytes with CR LF line ends.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_REPORT_OUTPUT_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_REPORT_OUTPUT_H_

#include <cstddef>
#include <string>

namespace kestrano {

enum class ReportStream { kOutput, kError };

// Writes `utf8` whole; false when the stream refuses it.
bool WriteReport(ReportStream stream, const std::string& utf8);

// How many columns of a terminal `columns` wide a line of the report may
// take without the terminal breaking it.  (A Windows console moves the
// cursor to the next line after its last column is written, so a line
// that fills the row would leave an empty one after it.)
size_t UsableColumns(int columns);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_REPORT_OUTPUT_H_
