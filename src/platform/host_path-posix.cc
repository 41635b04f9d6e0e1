#include "platform/host_path.h"

namespace kestrano {

bool IsAbsoluteHostPath(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace kestrano
