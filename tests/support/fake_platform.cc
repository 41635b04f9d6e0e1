#include "support/fake_platform.h"

#include <algorithm>

#include "base/ascii.h"

namespace kestrano {

std::unique_ptr<ReadOnlyFile> FakePlatform::OpenForReading(
    const std::string& dos_path, std::string* error) {
  opened.push_back(dos_path);
  auto it = files.find(dos_path);
  if (it == files.end()) {
    *error = "not found";
    return nullptr;
  }
  return std::make_unique<FakeReadOnlyFile>(it->second);
}

std::optional<std::string> FakePlatform::HostPath(const std::string& dos_path) {
  auto it = host_paths.find(dos_path);
  if (it == host_paths.end()) return std::nullopt;
  return it->second;
}

bool FakePlatform::RunCommand(const CommandRequest& request,
                              CommandOutcome* outcome, std::string* error) {
  commands.push_back(request.line);
  requests.push_back(request);
  *outcome = CommandOutcome{};
  if (failing_commands.count(request.line) != 0) {
    *error = "cannot be handed over";
    return false;
  }
  if (auto it = outcomes.find(request.line); it != outcomes.end())
    *outcome = it->second;
  const std::string& line = request.line;
  if (line.size() == 2 && line[1] == ':' && IsAsciiLetter(line[0]))
    current_drive = AsciiUpper(line[0]);
  return true;
}

void FakePlatform::WriteOutput(std::string_view bytes) {
  output.append(bytes);
  output_writes.emplace_back(bytes);
}

void FakePlatform::WriteTerminal(std::string_view bytes) {
  terminal.append(bytes);
  terminal_writes.emplace_back(bytes);
}

std::optional<CursorPosition> FakePlatform::QueryCursor() {
  if (cursor_answers.empty()) return std::nullopt;
  std::optional<CursorPosition> answer = cursor_answers.front();
  cursor_answers.pop_front();
  return answer;
}

std::optional<std::string> FakePlatform::GetEnv(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

}  // namespace kestrano
