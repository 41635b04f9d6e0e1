#include "support/memory_platform.h"

#include <memory>
#include <utility>

namespace kestrano {

MemoryPlatform::MemoryPlatform(MemoryHostFiles host, const std::string& drive_map,
                               std::string command_tail)
    : DosPlatform(std::move(command_tail),
                  std::make_unique<MemoryHostFiles>(std::move(host)), drive_map.c_str()) {
  CheckDriveRoots();
}

std::optional<std::string> MemoryPlatform::GetEnv(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

bool MemoryPlatform::HandOver(const CommandRequest& request, CommandOutcome* outcome,
                              std::string* /*error*/) {
  commands.push_back(request.line);
  if (auto it = outcomes.find(request.line); it != outcomes.end()) *outcome = it->second;
  return true;
}

}  // namespace kestrano
