// What the fuzz targets share besides the in-memory platform
// (tests/support/memory_platform.h, the program's DOS platform over files
// in memory, which records the run): a hash of the input, a temporary
// tree, the check that makes a finding, and a reader of the input in
// pieces.
#ifndef KESTRANO_FUZZ_FUZZ_SUPPORT_H_
#define KESTRANO_FUZZ_FUZZ_SUPPORT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrano {

// A cheap hash of the input, for choices that should not spoil the
// readability of the seeds (a file length, where reads fail).
uint64_t InputHash(const uint8_t* data, size_t size);

// Makes a fresh directory under $TMPDIR (or /tmp) whose name starts with
// `prefix`, removed with all it holds when the process exits, and returns
// its real path.  One such directory per process.
std::string MakeTempTree(const char* prefix);

// Stops the run as a finding when `condition` is false.  Its report, and
// libFuzzer's after it, go to the fuzzer's own standard error, and
// libFuzzer saves the input where it was told, even from a target that
// moved the process or quieted standard error (see below).
void Check(bool condition, const char* what);

// For a target that moves the process or points standard error elsewhere
// while an input runs.  RememberStart, at the first input, notes the
// working directory and standard error the fuzzer started with;
// BackToStart, at the end of each input, goes back to that directory, so
// that relative corpus folders and artifact paths keep working.
// QuietStandardError points standard error at /dev/null until
// LoudStandardError puts it back.
void RememberStart();
void BackToStart();
void QuietStandardError();
void LoudStandardError();

// The input taken piece by piece; past its end every piece is empty.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // The next byte, 0 past the end.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The next `count` bytes, fewer at the end.
  std::string_view Bytes(size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::string_view bytes(reinterpret_cast<const char*>(data_) + at_, count);
    at_ += count;
    return bytes;
  }
  // A text of as many bytes as the next byte says.
  std::string Text() { return std::string(Bytes(Byte())); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_FUZZ_FUZZ_SUPPORT_H_
