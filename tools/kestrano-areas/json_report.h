// kestrano-areas --json: the board view as one JSON object, for scripts.
//
// Texts are written in pure ASCII: each byte of a board text stands for the
// character that cp437.h gives it, written as itself when it is printable
// ASCII and as a \uXXXX escape otherwise (so byte 128 is \u00c7, byte 1 is
// \u0001); a quote and a backslash are escaped as \" and \\.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_JSON_REPORT_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_JSON_REPORT_H_

#include <string>
#include <string_view>

#include "kestrano-areas/board_view.h"

namespace kestrano {

// A board text as a JSON string, quotes included.
std::string JsonString(std::string_view bytes);

// A host text (a path, COMSPEC) as a JSON string, quotes included: UTF-8
// read as such, a byte that is no UTF-8 as U+FFFD.
std::string JsonHostString(std::string_view bytes);

// The whole view, ending in a line end.
std::string JsonReport(const BoardView& view);

// The object printed when the board cannot be read or the words are wrong:
// `error` says why, `kestrano_message` the line kestrano would print
// (null when empty).
std::string JsonError(const std::string& error,
                      const std::string& kestrano_message);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_JSON_REPORT_H_
