// A file's bytes in memory, as the in-memory host (memory_host_files.h)
// holds them, with a length beyond its bytes (read as zeros) and failures
// on demand, and a ReadOnlyFile over one.
#ifndef KESTRANO_TESTS_SUPPORT_FAKE_FILE_H_
#define KESTRANO_TESTS_SUPPORT_FAKE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace kestrano {

struct FakeFile {
  FakeFile() = default;
  FakeFile(std::string contents) : bytes(std::move(contents)) {}
  FakeFile(const char* contents) : bytes(contents) {}

  std::string bytes;
  uint64_t length = 0;  // when above bytes.size(), the rest reads as zeros
  std::optional<uint64_t> fail_reads_from;  // reads reaching past it fail
  bool length_fails = false;

  // Opens, but every read and the length fail.
  void MakeUnreadable() {
    fail_reads_from = 0;
    length_fails = true;
  }
  uint64_t Length() const { return length > bytes.size() ? length : bytes.size(); }
};

// A ReadOnlyFile over a FakeFile that stays owned by the caller.
class FakeReadOnlyFile : public ReadOnlyFile {
 public:
  explicit FakeReadOnlyFile(const FakeFile& file) : file_(file) {}
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override;
  std::optional<uint64_t> Length() override;

 private:
  const FakeFile& file_;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_FAKE_FILE_H_
