// The area database: record reads over any file bytes (with a length
// beyond them read as zeros, and reads that fail), FieldText on the three
// text fields and the CD-ROM test, each against the record layout.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/failure.h"
#include "fuzz/fuzz_support.h"
#include "run/area_database.h"
#include "support/fake_file.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

constexpr char kBoardRoot[] = "C:\\BBS";

// The record as the file holds it: its bytes, zeros past the end.
AreaRecord ModelRecord(const FakeFile& file, int16_t n) {
  AreaRecord record{};
  uint64_t start = static_cast<uint64_t>(n - 1) * kAreaRecordSize;
  uint64_t length = std::max<uint64_t>(file.length, file.bytes.size());
  for (size_t i = 0; i < kAreaRecordSize; ++i) {
    uint64_t at = start + i;
    if (at < file.bytes.size() && at < length)
      record[i] = static_cast<unsigned char>(file.bytes[at]);
  }
  return record;
}

void CheckField(const AreaRecord& record, FieldPlace field) {
  const char* begin = reinterpret_cast<const char*>(record.data()) + field.offset;
  const void* nul = std::memchr(begin, 0, field.size);
  std::optional<std::string> text;
  try {
    text = FieldText(record, field);
  } catch (const Failure&) {
  }
  Check(text.has_value() == (nul != nullptr), "FieldText fails exactly without a NUL");
  if (text)
    Check(*text == std::string(begin, static_cast<const char*>(nul) - begin),
          "FieldText is the bytes before the first NUL");
}

void CheckRead(AreaDatabase& database, const FakeFile& file, int16_t n) {
  AreaRecord record;
  record.fill(0xAA);
  bool read = false;
  try {
    database.ReadRecord(n, record);
    read = true;
  } catch (const Failure&) {
  }
  if (n <= 0) {
    Check(!read, "a record of number 0 or less was read");
    return;
  }
  uint64_t end = static_cast<uint64_t>(n) * kAreaRecordSize;
  bool may_fail = file.fail_reads_from &&
                  *file.fail_reads_from < end;
  if (!may_fail) Check(read, "a record read failed");
  if (!read) return;
  Check(record == ModelRecord(file, n), "record bytes");
  CheckField(record, kAreaName);
  CheckField(record, kAreaPath);
  CheckField(record, kListFileName);
  Check(IsCdRomArea(record) ==
            (record[kCdRomFlagOffset] == 1 && record[kCdRomFlagOffset + 1] == 0),
        "CD-ROM test");
}

constexpr uint64_t kExtraLengths[] = {0, 0, 0, 1, 511, 512, 4096,
                                      32768ull * 512, 1ull << 32};

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  uint64_t hash = InputHash(data, size);
  FakeFile file;
  file.bytes.assign(reinterpret_cast<const char*>(data), size);
  file.length = size + kExtraLengths[hash % (sizeof kExtraLengths /
                                              sizeof kExtraLengths[0])];
  if ((hash >> 8) % 8 == 0) file.fail_reads_from = (hash >> 16) % (size + 1024);
  file.length_fails = (hash >> 24) % 16 == 0;
  // The board as copied from DOS to a host that keeps case: its names in
  // lower case, found case-blind through the drive as the program finds
  // them.
  MemoryHostFiles host;
  host.AddFile("/c/bbs/mwork/farea.dat", file);
  host.cwd = "/c";
  MemoryPlatform platform(std::move(host), "C=/c");

  AreaDatabase database = AreaDatabase::Open(platform, kBoardRoot);
  std::optional<int16_t> count;
  try {
    count = database.RecordCount();
  } catch (const Failure&) {
  }
  Check(count.has_value() == !file.length_fails, "RecordCount fails on a length error only");
  if (count)
    Check(*count == static_cast<int16_t>(std::min<uint64_t>(
                        std::max<uint64_t>(file.length, size) / 512, 32767)),
          "RecordCount");

  // The records the file holds and two past them, the numbers at the
  // edges, and two numbers taken from the input.
  int16_t whole = static_cast<int16_t>(std::min<uint64_t>(size / 512, 60));
  for (int16_t n = 1; n <= whole + 2; ++n) CheckRead(database, file, n);
  for (int16_t n : {int16_t{0}, int16_t{-1}, int16_t{-32768}, int16_t{32767}})
    CheckRead(database, file, n);
  if (size >= 4) {
    int16_t n;
    std::memcpy(&n, data, sizeof n);
    CheckRead(database, file, n);
    std::memcpy(&n, data + 2, sizeof n);
    CheckRead(database, file, n);
  }
  database.Close();
  return 0;
}
