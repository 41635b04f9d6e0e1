// Hints for the usual slips in the area words, said on standard error (and
// by kestrano-areas) beside what the run does with them, which they never
// change: a first word that is no number at all ("HELP", "-H", "/?"), and
// a range written as one word ("5-12", read as area 5 alone).
#ifndef KESTRANO_RUN_WORD_HINTS_H_
#define KESTRANO_RUN_WORD_HINTS_H_

#include <optional>
#include <string>
#include <string_view>

#include "run/command_line.h"

namespace kestrano {

// When word 1 is no number: what to say beside the failed read of area 0
// ("\"HELP\" is not a number, ...; kestrano --help shows how to use it").
std::optional<std::string> NotANumberHint(const ArgWords& words);

// When word 1 is two numbers joined by '-', ',' or ".." and there is no
// word 2: that only the first is visited, and how a range is written.
std::optional<std::string> RangeSlipHint(const ArgWords& words);

}  // namespace kestrano

#endif  // KESTRANO_RUN_WORD_HINTS_H_
