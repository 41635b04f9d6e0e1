// The board's file-area database "FAREA.DAT": 512-byte records, read only.
#ifndef KESTRANO_RUN_AREA_DATABASE_H_
#define KESTRANO_RUN_AREA_DATABASE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrano {

inline constexpr size_t kAreaRecordSize = 512;
using AreaRecord = std::array<unsigned char, kAreaRecordSize>;

// Where the fields the program reads lie in a record.
struct FieldPlace {
  size_t offset;
  size_t size;
  const char* name = "text";  // for messages
};
inline constexpr FieldPlace kAreaName{6, 41, "name"};
inline constexpr FieldPlace kAreaPath{47, 81, "path"};
inline constexpr FieldPlace kListFileName{209, 81, "list-file"};
inline constexpr size_t kCdRomFlagOffset = 371;

// The database path: BoardRoot + "\MWORK\FAREA.DAT", joined as they stand.
std::string AreaDatabasePath(const std::string& board_root);

class AreaDatabase {
 public:
  // OpenAreaDatabase: a Failure when the file cannot be opened, naming the
  // DOS path, the host path the drive map makes of it, and why.
  static AreaDatabase Open(Platform& platform, const std::string& board_root);

  // AreaRecordCount: whole records, at most 32,767.
  int16_t RecordCount();
  // ReadAreaRecord: record n (from 1); bytes past the end read as zeros.  A
  // Failure for n of 0 or less and on a read error.
  void ReadRecord(int16_t n, AreaRecord& record);
  // CloseAreaDatabase.
  void Close() { file_.reset(); }

 private:
  explicit AreaDatabase(std::unique_ptr<ReadOnlyFile> file);
  std::unique_ptr<ReadOnlyFile> file_;
};

// FieldText: the field's bytes before its first NUL; no NUL is a Failure.
std::string FieldText(const AreaRecord& record, FieldPlace field);

// The CD-ROM test: CdRomFlag equals 1.
bool IsCdRomArea(const AreaRecord& record);

}  // namespace kestrano

#endif  // KESTRANO_RUN_AREA_DATABASE_H_
