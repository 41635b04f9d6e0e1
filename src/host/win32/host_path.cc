// Which host paths are absolute on this system.
#include "dos/host_path.h"

namespace kestrano {

bool IsAbsoluteHostPath(std::string_view path) { return IsAbsoluteWindowsPath(path); }

}  // namespace kestrano
