// ComputeAreaRange: FirstArea and LastArea from the command-line words.
#ifndef KESTRANO_RUN_AREA_RANGE_H_
#define KESTRANO_RUN_AREA_RANGE_H_

#include <cstdint>

#include "run/command_line.h"

namespace kestrano {

class AreaDatabase;

struct AreaRange {
  int16_t first = 0;  // FirstArea
  int16_t last = 0;   // LastArea
};

// A Failure when either word's number does not fit an area number.  The
// word ALL (first word) asks the open database for its record count.
AreaRange ComputeAreaRange(const ArgWords& words, AreaDatabase& database);

}  // namespace kestrano

#endif  // KESTRANO_RUN_AREA_RANGE_H_
