/*
 * Joins host path parts as text, adding a '/' only where the left part lacks one, and judges
 * absoluteness from a path's first characters without asking the disk.
 */
#include "dos/host_path.h"

#include "base/ascii.h"

namespace kestrano {

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  // A root keeps its own slash: "/" and "srv" give "/srv", not "//srv".
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string JoinHostPath(const std::string& base,
                         const std::vector<std::string>& names) {
  if (names.empty()) return base;
  size_t size = base.size();
  for (const std::string& name : names) size += name.size() + 1;
  std::string path;
  path.reserve(size);
  // A "." base leaves the path empty, so the first name gets no slash: "a" and "b" give "a/b".
  if (base != ".") path = base;
  for (const std::string& name : names) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
  }
  return path;
}

bool IsAbsolutePosixPath(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

bool IsAbsoluteWindowsPath(std::string_view path) {
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' &&
      separator(path[2]))
    return true;
  return path.size() >= 3 && separator(path[0]) && separator(path[1]);
}

}  // namespace kestrano
