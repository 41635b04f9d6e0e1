/*
 * Resolves a board name to the spelling a host directory holds. FindName asks for the exact
 * spelling first and lists the directory only when that fails; WithListFileOnDisk applies this to
 * the tail of a command line.
 */
#include "dos/name_lookup.h"

#include "base/ascii.h"
#include "dos/host_path.h"

namespace kestrano {
namespace {

// Whether `name` can name one entry of a directory.
bool IsOneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> FindName(HostFiles& host,
                                    const std::string& host_directory,
                                    const std::string& name) {
  if (!IsOneName(name)) return std::nullopt;
  HostKind kind = host.KindOf(JoinHostPath(host_directory, name));
  // An unreachable result is treated like a missing one, so the listing still gets its chance.
  if (kind != HostKind::kMissing && kind != HostKind::kUnreachable) return name;
  return FindNameInOtherCase(host, host_directory, name);
}

std::optional<std::string> FindNameInOtherCase(HostFiles& host,
                                               const std::string& host_directory,
                                               const std::string& name) {
  if (!IsOneName(name)) return std::nullopt;
  if (name.size() > host.LongestName()) return std::nullopt;  // none can match

  std::optional<std::string> best;
  // Keeping the smallest match makes the answer independent of the order in which names are
  // listed.
  bool listed = host.ForEachName(host_directory, [&](std::string_view candidate) {
    // Texts compare their bytes as unsigned, so this is byte order.
    if (SameIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  });
  // A failed listing discards even a match already found, since a smaller one may not have been
  // seen.
  if (!listed) return std::nullopt;
  return best;
}

std::string WithListFileOnDisk(HostFiles& host, const std::string& line,
                               size_t literal_from) {
  // With npos there is no tail, and the line goes back unchanged.
  if (literal_from >= line.size()) return line;
  std::string name = line.substr(literal_from);
  std::optional<std::string> on_disk = FindName(host, ".", name);
  if (!on_disk || *on_disk == name) return line;
  // From offset 4, "DEL FILES.BBS" becomes "DEL files.bbs" when the disk holds that spelling; the
  // length stays the same.
  return line.substr(0, literal_from) + *on_disk;
}

}  // namespace kestrano
