#include "support/fake_file.h"

#include <algorithm>

namespace kestrano {

std::optional<size_t> FakeReadOnlyFile::ReadAt(uint64_t offset, char* buffer,
                                               size_t size) {
  if (file_.fail_reads_from && offset + size > *file_.fail_reads_from)
    return std::nullopt;
  uint64_t length = file_.Length();
  if (offset >= length) return 0;
  size_t count = static_cast<size_t>(std::min<uint64_t>(size, length - offset));
  for (size_t i = 0; i < count; ++i) {
    uint64_t at = offset + i;
    buffer[i] = at < file_.bytes.size() ? file_.bytes[at] : '\0';
  }
  return count;
}

std::optional<uint64_t> FakeReadOnlyFile::Length() {
  if (file_.length_fails) return std::nullopt;
  return file_.Length();
}

}  // namespace kestrano
