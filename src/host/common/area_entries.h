// What a command of an area finds in its environment besides the program's
// own, on every system: the area's number, name, DOS path and list-file
// name.
#ifndef KESTRANO_HOST_COMMON_AREA_ENTRIES_H_
#define KESTRANO_HOST_COMMON_AREA_ENTRIES_H_

#include <cstddef>

namespace kestrano {

inline constexpr size_t kAreaEntries = 4;
inline constexpr const char* kAreaEntryNames[kAreaEntries] = {
    "KESTRANO_AREA", "KESTRANO_AREA_NAME", "KESTRANO_AREA_PATH",
    "KESTRANO_LIST_FILE"};

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_AREA_ENTRIES_H_
