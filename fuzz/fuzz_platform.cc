#include "fuzz/fuzz_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrano {

std::optional<size_t> FuzzReadOnlyFile::ReadAt(uint64_t offset, char* buffer,
                                               size_t size) {
  if (file_.fail_reads_from && offset + size > *file_.fail_reads_from)
    return std::nullopt;
  uint64_t length = std::max<uint64_t>(file_.length, file_.bytes.size());
  if (offset >= length) return 0;
  size_t count = static_cast<size_t>(std::min<uint64_t>(size, length - offset));
  for (size_t i = 0; i < count; ++i) {
    uint64_t at = offset + i;
    buffer[i] = at < file_.bytes.size() ? file_.bytes[at] : '\0';
  }
  return count;
}

std::optional<uint64_t> FuzzReadOnlyFile::Length() {
  if (file_.length_fails) return std::nullopt;
  return std::max<uint64_t>(file_.length, file_.bytes.size());
}

std::unique_ptr<ReadOnlyFile> FuzzPlatform::OpenForReading(
    const std::string& dos_path, std::string* error) {
  auto it = files.find(dos_path);
  if (it == files.end()) {
    *error = "no such file";
    return nullptr;
  }
  return std::make_unique<FuzzReadOnlyFile>(it->second);
}

std::optional<CursorPosition> FuzzPlatform::QueryCursor() {
  if (cursor_answers.empty()) return std::nullopt;
  std::optional<CursorPosition> answer = cursor_answers.front();
  cursor_answers.pop_front();
  return answer;
}

std::optional<std::string> FuzzPlatform::GetEnv(const std::string& name) {
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

uint64_t InputHash(const uint8_t* data, size_t size) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

namespace {

std::string temp_tree;

void RemoveTempTree() {
  if (temp_tree.empty()) return;
  std::string command = "rm -rf '" + temp_tree + "'";
  if (std::system(command.c_str()) != 0) std::perror("rm");
}

}  // namespace

std::string MakeTempTree(const char* prefix) {
  Check(temp_tree.empty(), "a second temporary tree");
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" +
                        prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  Check(mkdtemp(buffer.data()) != nullptr, "mkdtemp");
  char* real = realpath(buffer.data(), nullptr);
  Check(real != nullptr, "realpath");
  temp_tree = real;
  std::free(real);
  std::atexit(RemoveTempTree);
  return temp_tree;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace kestrano
