// Area numbers are signed 16-bit integers; area n is record n of the
// database, so no database has more areas than the highest number.
#ifndef KESTRANO_RUN_AREA_NUMBER_H_
#define KESTRANO_RUN_AREA_NUMBER_H_

#include <cstdint>
#include <limits>

namespace kestrano {

inline constexpr int kAreaNumberMin = std::numeric_limits<int16_t>::min();
inline constexpr int kAreaNumberMax = std::numeric_limits<int16_t>::max();

}  // namespace kestrano

#endif  // KESTRANO_RUN_AREA_NUMBER_H_
