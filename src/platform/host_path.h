// Host paths as the shared code writes them: names joined with '/', which
// both hosts take; "." stands for the process's working directory and
// gives a relative path.
#ifndef KESTRANO_PLATFORM_HOST_PATH_H_
#define KESTRANO_PLATFORM_HOST_PATH_H_

#include <string>
#include <vector>

namespace kestrano {

// `name` inside host directory `directory`.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// The names one below the other from `base`.
std::string JoinHostPath(const std::string& base,
                         const std::vector<std::string>& names);

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_HOST_PATH_H_
