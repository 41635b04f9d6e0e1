#include "support/fake_platform.h"

#include <cstring>

namespace kestrano {
namespace {

class MemoryFile : public ReadOnlyFile {
 public:
  MemoryFile(const std::string& contents, bool readable, uint64_t fail_from)
      : contents_(contents), readable_(readable), fail_from_(fail_from) {}

  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override {
    if (!readable_ || offset >= fail_from_) return std::nullopt;
    if (offset >= contents_.size()) return 0;
    size_t n = std::min<size_t>(size, contents_.size() - offset);
    std::memcpy(buffer, contents_.data() + offset, n);
    return n;
  }
  std::optional<uint64_t> Length() override {
    if (!readable_) return std::nullopt;
    return contents_.size();
  }

 private:
  const std::string& contents_;
  bool readable_;
  uint64_t fail_from_;
};

}  // namespace

std::unique_ptr<ReadOnlyFile> FakePlatform::OpenForReading(
    const std::string& dos_path, std::string* error) {
  opened.push_back(dos_path);
  auto it = files.find(dos_path);
  if (it == files.end()) {
    *error = "not found";
    return nullptr;
  }
  auto fail = fail_reads_from.find(dos_path);
  return std::make_unique<MemoryFile>(
      it->second, unreadable.count(dos_path) == 0,
      fail == fail_reads_from.end() ? UINT64_MAX : fail->second);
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
  if (line.size() == 2 && line[1] == ':' &&
      ((line[0] >= 'A' && line[0] <= 'Z') || (line[0] >= 'a' && line[0] <= 'z')))
    current_drive = line[0] >= 'a' ? static_cast<char>(line[0] - 32) : line[0];
  return true;
}

std::optional<std::string> FakePlatform::GetEnv(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

}  // namespace kestrano
