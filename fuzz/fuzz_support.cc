#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrano {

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

namespace {

int start_directory = -1;  // the fuzzer's working directory, open
int start_error = -1;      // the fuzzer's standard error, a copy

}  // namespace

void RememberStart() {
  if (start_directory >= 0) return;
  start_directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  start_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  Check(start_directory >= 0 && start_error >= 0, "the start cannot be noted");
}

void BackToStart() {
  if (start_directory >= 0) Check(fchdir(start_directory) == 0, "fchdir");
}

void QuietStandardError() {
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  dup2(null, STDERR_FILENO);
  close(null);
}

void LoudStandardError() {
  if (start_error >= 0) dup2(start_error, STDERR_FILENO);
}

void Check(bool condition, const char* what) {
  if (condition) return;
  // Where the fuzzer was started, with its own standard error.
  if (start_directory >= 0 && fchdir(start_directory) != 0) std::perror("fchdir");
  LoudStandardError();
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace kestrano
