#include "run/area_database.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "base/printable_text.h"
#include "platform/platform.h"
#include "run/area_number.h"
#include "run/text.h"

namespace kestrano {

std::string AreaDatabasePath(const std::string& board_root) {
  return JoinText({board_root, "\\MWORK\\FAREA.DAT"});
}

AreaDatabase::AreaDatabase(std::unique_ptr<ReadOnlyFile> file)
    : file_(std::move(file)) {}

AreaDatabase AreaDatabase::Open(Platform& platform,
                                const std::string& board_root) {
  std::string path = AreaDatabasePath(board_root);
  std::string error;
  std::unique_ptr<ReadOnlyFile> file = platform.OpenForReading(path, &error);
  if (!file) {
    std::string where = BoardText(path);
    if (std::optional<std::string> host_path = platform.HostPath(path)) {
      where += ", host path " + *host_path;
      // Said only where it is so: on Windows every drive is then itself.
      std::optional<std::string> map = platform.GetEnv("KESTRANO_DRIVES");
      if ((!map || map->empty()) && platform.HostPath("C:\\") == "/")
        where += " (KESTRANO_DRIVES is not set, so drive C is /)";
    }
    throw Failure("cannot open the area database " + where + ": " + error);
  }
  return AreaDatabase(std::move(file));
}

int16_t AreaDatabase::RecordCount() {
  if (!file_) throw Failure("the area database is not open");
  std::optional<uint64_t> length = file_->Length();
  if (!length) throw Failure("cannot learn the length of the area database");
  return static_cast<int16_t>(
      std::min<uint64_t>(*length / kAreaRecordSize, kAreaNumberMax));
}

void AreaDatabase::ReadRecord(int16_t n, AreaRecord& record) {
  if (n <= 0) throw Failure("no such area; areas are numbered from 1");
  if (!file_) throw Failure("the area database is not open");
  uint64_t offset = static_cast<uint64_t>(n - 1) * kAreaRecordSize;
  char* buffer = reinterpret_cast<char*>(record.data());
  size_t have = 0;
  while (have < kAreaRecordSize) {
    std::optional<size_t> got =
        file_->ReadAt(offset + have, buffer + have, kAreaRecordSize - have);
    if (!got)
      throw Failure("cannot read record " + std::to_string(n) +
                    " of the area database");
    if (*got == 0) break;
    have += *got;
  }
  std::memset(buffer + have, 0, kAreaRecordSize - have);
}

std::string FieldText(const AreaRecord& record, FieldPlace field) {
  const unsigned char* begin = record.data() + field.offset;
  const unsigned char* end = begin + field.size;
  const unsigned char* nul = std::find(begin, end, 0);
  if (nul == end)
    throw Failure(std::string("the ") + field.name + " field of its record (" +
                  std::to_string(field.size) + " bytes at offset " +
                  std::to_string(field.offset) + ") holds no NUL byte");
  return std::string(begin, nul);
}

bool IsCdRomArea(const AreaRecord& record) {
  return record[kCdRomFlagOffset] == 1 && record[kCdRomFlagOffset + 1] == 0;
}

}  // namespace kestrano
