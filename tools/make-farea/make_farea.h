// make-farea: writes a board's FAREA.DAT from a text description of its
// areas (see area_description.h for the format).
//
//   make-farea AREAS.TXT FAREA.DAT
//
// The entry point is the system's own (main-posix.cc, main-win32.cc): it
// hands over the arguments as paths.
#ifndef KESTRANO_TOOLS_MAKE_FAREA_MAKE_FAREA_H_
#define KESTRANO_TOOLS_MAKE_FAREA_MAKE_FAREA_H_

#include <filesystem>
#include <vector>

namespace kestrano {

// Runs make-farea with `arguments` (argv[1] on); returns its exit status:
// 0 written, 1 not (a line that is no area, a file that cannot be read or
// written), 2 the arguments are wrong.
int MakeFareaMain(const std::vector<std::filesystem::path>& arguments);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_MAKE_FAREA_MAKE_FAREA_H_
