#include "platform/name_lookup.h"

#include <vector>

#include "base/ascii.h"
#include "platform/host_path.h"

namespace kestrano {

std::optional<std::string> FindName(HostFiles& host,
                                    const std::string& host_directory,
                                    const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  HostKind kind = host.KindOf(JoinHostPath(host_directory, name));
  if (kind != HostKind::kMissing && kind != HostKind::kUnreachable) return name;
  if (name.size() > host.LongestName()) return std::nullopt;  // none can match

  std::optional<std::vector<std::string>> names = host.List(host_directory);
  if (!names) return std::nullopt;
  std::optional<std::string> best;
  for (std::string& candidate : *names) {
    // std::string compares bytes as unsigned, so this is byte order.
    if (SameIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
      best = std::move(candidate);
  }
  return best;
}

std::string WithListFileOnDisk(HostFiles& host, const std::string& line,
                               size_t literal_from) {
  if (literal_from >= line.size()) return line;
  std::string name = line.substr(literal_from);
  std::optional<std::string> on_disk = FindName(host, ".", name);
  if (!on_disk || *on_disk == name) return line;
  return line.substr(0, literal_from) + *on_disk;
}

}  // namespace kestrano
