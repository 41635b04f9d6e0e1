#include "platform/host_path.h"

namespace kestrano {

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  if (directory == "/") return "/" + name;
  return directory + "/" + name;
}

std::string JoinHostPath(const std::string& base,
                         const std::vector<std::string>& names) {
  if (names.empty()) return base;
  size_t size = base.size();
  for (const std::string& name : names) size += name.size() + 1;
  std::string path;
  path.reserve(size);
  if (base != ".") path = base;
  for (const std::string& name : names) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
  }
  return path;
}

}  // namespace kestrano
