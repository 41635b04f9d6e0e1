// The file-area database: its path, record count, record reads and the
// text fields of a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/failure.h"
#include "run/area_database.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

constexpr char kPath[] = "C:\\BBS\\MWORK\\FAREA.DAT";

// `count` bytes, each telling its place in the file.
std::string Pattern(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>(1 + i % 251 + i / 512 % 3);
  return bytes;
}

std::string RecordBytes(const AreaRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.data()),
                     record.size());
}

TEST(AreaDatabaseTest, PathIsJoinedAsItStands) {
  struct Case {
    std::string board_root;
    std::string path;
  };
  const Case cases[] = {
      {"C:\\BBS", "C:\\BBS\\MWORK\\FAREA.DAT"},
      {"C:\\BBS\\", "C:\\BBS\\\\MWORK\\FAREA.DAT"},
      {"", "\\MWORK\\FAREA.DAT"},
      {" c:\\bbs ", " c:\\bbs \\MWORK\\FAREA.DAT"},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.File(c.path) = "";
    EXPECT_NO_THROW(AreaDatabase::Open(platform, c.board_root)) << c.path;
    EXPECT_EQ(platform.opened, (std::vector<std::string>{c.path}));
  }
}

TEST(AreaDatabaseTest, MissingFileFails) {
  MemoryPlatform platform;
  platform.File("C:\\BBS\\MWORK\\FAREA.DAT ") = "";
  platform.File("C:\\BBS\\FAREA.DAT") = "";
  EXPECT_THROW(AreaDatabase::Open(platform, "C:\\BBS"), Failure);
  // A board root so long that the path exceeds a text.
  EXPECT_THROW(AreaDatabase::Open(platform, std::string(32760, 'C')), Failure);
}

TEST(AreaDatabaseTest, RecordCountIsWholeRecordsUpTo32767) {
  struct Case {
    size_t length;
    int count;
  };
  const Case cases[] = {
      {0, 0},
      {511, 0},
      {512, 1},
      {1000, 1},
      {1024, 2},
      {32767 * 512, 32767},
      {32768 * 512 - 1, 32767},
      {32768 * 512, 32767},
      {70000 * 512, 32767},
  };
  for (const Case& c : cases) {
    MemoryPlatform platform;
    platform.File(kPath) = std::string(c.length, 'x');
    AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
    EXPECT_EQ(database.RecordCount(), c.count) << c.length;
  }
}

TEST(AreaDatabaseTest, RecordCountFailsWhenTheLengthIsUnknown) {
  MemoryPlatform platform;
  platform.File(kPath) = std::string(2048, 'x');
  platform.File(kPath).MakeUnreadable();
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  EXPECT_THROW(database.RecordCount(), Failure);
}

TEST(AreaDatabaseTest, RecordReads) {
  const std::string file = Pattern(1000);
  struct Case {
    int n;
    std::string bytes;
  };
  const Case cases[] = {
      {1, file.substr(0, 512)},
      // The incomplete last record: its bytes, then zeros.
      {2, file.substr(512) + std::string(24, '\0')},
      // Wholly past the end: zeros.
      {3, std::string(512, '\0')},
      {32767, std::string(512, '\0')},
  };
  MemoryPlatform platform;
  platform.File(kPath) = file;
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  for (const Case& c : cases) {
    AreaRecord record;
    record.fill(0xAA);  // every byte is overwritten
    database.ReadRecord(static_cast<int16_t>(c.n), record);
    EXPECT_EQ(RecordBytes(record), c.bytes) << c.n;
  }
  // Reading out of order, and again, gives the same bytes.
  AreaRecord record;
  database.ReadRecord(1, record);
  EXPECT_EQ(RecordBytes(record), file.substr(0, 512));
}

TEST(AreaDatabaseTest, EmptyDatabaseReadsZeros) {
  MemoryPlatform platform;
  platform.File(kPath) = "";
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  AreaRecord record;
  record.fill(0xAA);
  database.ReadRecord(1, record);
  EXPECT_EQ(RecordBytes(record), std::string(512, '\0'));
  EXPECT_FALSE(IsCdRomArea(record));
  EXPECT_EQ(FieldText(record, kAreaPath), "");
}

TEST(AreaDatabaseTest, LastRecordOfALargeDatabase) {
  const std::string file = Pattern(32768 * 512 + 100);
  MemoryPlatform platform;
  platform.File(kPath) = file;
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  EXPECT_EQ(database.RecordCount(), 32767);
  AreaRecord record;
  database.ReadRecord(32767, record);
  EXPECT_EQ(RecordBytes(record), file.substr(32766 * 512, 512));
}

TEST(AreaDatabaseTest, RecordZeroOrBelowFails) {
  MemoryPlatform platform;
  platform.File(kPath) = Pattern(4096);
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  for (int n : {0, -1, -2, -32768}) {
    AreaRecord record{};
    EXPECT_THROW(database.ReadRecord(static_cast<int16_t>(n), record), Failure)
        << n;
  }
}

TEST(AreaDatabaseTest, ReadErrorFails) {
  MemoryPlatform platform;
  platform.File(kPath) = Pattern(4096);
  platform.File(kPath).fail_reads_from = 1024;
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  AreaRecord record;
  EXPECT_NO_THROW(database.ReadRecord(2, record));
  EXPECT_THROW(database.ReadRecord(3, record), Failure);
}

// A file that hands out at most a few bytes per read, as a system may.
class TrickleFile : public ReadOnlyFile {
 public:
  explicit TrickleFile(std::string contents) : contents_(std::move(contents)) {}
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override {
    if (offset >= contents_.size()) return 0;
    size_t n = std::min<size_t>({size, 100, contents_.size() - offset});
    std::memcpy(buffer, contents_.data() + offset, n);
    return n;
  }
  std::optional<uint64_t> Length() override { return contents_.size(); }

 private:
  std::string contents_;
};

class TricklePlatform : public MemoryPlatform {
 public:
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override {
    auto file = MemoryPlatform::OpenForReading(dos_path, error);
    if (!file) return nullptr;
    return std::make_unique<TrickleFile>(File(dos_path).bytes);
  }
};

TEST(AreaDatabaseTest, ShortReadsAreCompleted) {
  const std::string file = Pattern(1300);
  TricklePlatform platform;
  platform.File(kPath) = file;
  AreaDatabase database = AreaDatabase::Open(platform, "C:\\BBS");
  AreaRecord record;
  database.ReadRecord(2, record);
  EXPECT_EQ(RecordBytes(record), file.substr(512, 512));
  database.ReadRecord(3, record);
  EXPECT_EQ(RecordBytes(record), file.substr(1024) + std::string(236, '\0'));
}

// The fields lie at fixed places: name at 6 (41 bytes), path at 47 (81),
// list-file name at 209 (81), the CD-ROM flag at 371 (2 bytes).
AreaRecord RecordWith(size_t offset, const std::string& bytes) {
  AreaRecord record;
  record.fill('#');
  std::memcpy(record.data() + offset, bytes.data(), bytes.size());
  return record;
}

TEST(FieldTextTest, TextBeforeTheFirstNul) {
  struct Case {
    FieldPlace field;
    std::string bytes;  // written at the field's offset
    std::string text;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {kAreaName, "Area One" + nul, "Area One"},
      {kAreaName, nul + "junk", ""},
      {kAreaName, "ab" + nul + "cd" + nul, "ab"},
      {kAreaName, std::string(40, 'n') + nul, std::string(40, 'n')},
      {kAreaPath, "D:\\FILES\\ONE" + nul, "D:\\FILES\\ONE"},
      {kAreaPath, std::string(80, 'p') + nul, std::string(80, 'p')},
      {kListFileName, "ONE.LST" + nul, "ONE.LST"},
      {kListFileName, std::string(80, 'l') + nul, std::string(80, 'l')},
      {kAreaName, " \t\xe4\xff " + nul, " \t\xe4\xff "},
  };
  for (const Case& c : cases) {
    AreaRecord record = RecordWith(c.field.offset, c.bytes);
    EXPECT_EQ(FieldText(record, c.field), c.text) << c.field.offset;
  }
}

TEST(FieldTextTest, FieldWithoutNulFails) {
  // Each field is full, and the byte right after it is a NUL: that byte
  // belongs to the next field and does not end this one.
  const std::string nul(1, '\0');
  EXPECT_THROW(FieldText(RecordWith(6, std::string(41, 'n') + nul), kAreaName),
               Failure);
  EXPECT_THROW(FieldText(RecordWith(47, std::string(81, 'p') + nul), kAreaPath),
               Failure);
  EXPECT_THROW(
      FieldText(RecordWith(209, std::string(81, 'l') + nul), kListFileName),
      Failure);
  // And a NUL right before the field does not end it either.
  EXPECT_THROW(FieldText(RecordWith(46, nul + std::string(81, 'p')), kAreaPath),
               Failure);
}

TEST(FieldTextTest, FieldsOfOneRecord) {
  AreaRecord record{};
  std::memcpy(record.data() + 6, "Name", 4);
  std::memcpy(record.data() + 47, "D:\\PATH", 7);
  std::memcpy(record.data() + 209, "LIST.TXT", 8);
  EXPECT_EQ(FieldText(record, kAreaName), "Name");
  EXPECT_EQ(FieldText(record, kAreaPath), "D:\\PATH");
  EXPECT_EQ(FieldText(record, kListFileName), "LIST.TXT");
}

TEST(CdRomTest, FlagEqualsOne) {
  struct Case {
    unsigned char low, high;
    bool cd_rom;
  };
  const Case cases[] = {
      {0x01, 0x00, true},  {0x00, 0x00, false}, {0x00, 0x01, false},
      {0x01, 0x01, false}, {0xFF, 0xFF, false}, {0x02, 0x00, false},
  };
  for (const Case& c : cases) {
    AreaRecord record{};
    record[371] = c.low;
    record[372] = c.high;
    EXPECT_EQ(IsCdRomArea(record), c.cd_rom)
        << int{c.low} << " " << int{c.high};
  }
  // Bytes next to the flag play no part.
  AreaRecord record;
  record.fill(0x01);
  record[372] = 0;
  EXPECT_TRUE(IsCdRomArea(record));
  record.fill(0x00);
  record[370] = 1;
  record[373] = 1;
  EXPECT_FALSE(IsCdRomArea(record));
}

}  // namespace
}  // namespace kestrano
