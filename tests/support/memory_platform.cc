#include "support/memory_platform.h"

#include <stdexcept>
#include <utility>

#include "dos/drive_map.h"

namespace kestrano {
namespace {

// A host that holds the drives' directories alone, its working directory
// the root of the drive that is current when no drive holds it.
MemoryHostFiles DriveRoots(const std::string& drive_map) {
  MemoryHostFiles host;
  DriveMap map = ParseDriveMap(drive_map.c_str(), nullptr);
  for (const auto& [letter, root] : map.roots) host.AddDirectory(root);
  if (auto first = map.roots.find(map.first); first != map.roots.end())
    host.cwd = first->second;
  return host;
}

}  // namespace

MemoryPlatform::MemoryPlatform(const std::string& drive_map)
    : MemoryPlatform(DriveRoots(drive_map), drive_map) {}

MemoryPlatform::MemoryPlatform(MemoryHostFiles host, const std::string& drive_map,
                               std::string tail)
    : DosPlatform(std::string(), std::make_unique<MemoryHostFiles>(std::move(host)),
                  drive_map.c_str()),
      command_tail(std::move(tail)) {
  CheckDriveRoots();
}

std::string MemoryPlatform::HostPathOf(const std::string& dos_path) {
  std::optional<std::string> path = HostPath(dos_path);
  if (!path) throw std::invalid_argument("no host path for " + dos_path);
  return *path;
}

FakeFile& MemoryPlatform::File(const std::string& dos_path) {
  std::string path = HostPathOf(dos_path);
  auto found = host().files.find(path);
  if (found != host().files.end()) return found->second;
  return host().AddFile(path);
}

void MemoryPlatform::AddDirectory(const std::string& dos_path) {
  host().AddDirectory(HostPathOf(dos_path));
}

void MemoryPlatform::RemoveFile(const std::string& dos_path) {
  host().files.erase(HostPathOf(dos_path));
}

std::unique_ptr<ReadOnlyFile> MemoryPlatform::OpenForReading(const std::string& dos_path,
                                                             std::string* error) {
  opened.push_back(dos_path);
  return DosPlatform::OpenForReading(dos_path, error);
}

bool MemoryPlatform::RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                                std::string* error) {
  commands.push_back(request.line);
  requests.push_back(request);
  if (failing_commands.count(request.line) != 0) {
    *outcome = CommandOutcome{};
    *error = "cannot be handed over";
    return false;
  }
  return DosPlatform::RunCommand(request, outcome, error);
}

bool MemoryPlatform::HandOver(const CommandRequest& request, CommandOutcome* outcome,
                              std::string* /*error*/) {
  if (auto it = outcomes.find(request.line); it != outcomes.end()) *outcome = it->second;
  return true;
}

void MemoryPlatform::WriteOutput(std::string_view bytes) {
  output.append(bytes);
  output_writes.emplace_back(bytes);
}

void MemoryPlatform::WriteTerminal(std::string_view bytes) {
  terminal.append(bytes);
  terminal_writes.emplace_back(bytes);
}

std::optional<CursorPosition> MemoryPlatform::QueryCursor() {
  if (cursor_answers.empty()) return std::nullopt;
  std::optional<CursorPosition> answer = cursor_answers.front();
  cursor_answers.pop_front();
  return answer;
}

std::optional<std::string> MemoryPlatform::GetEnv(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

}  // namespace kestrano
