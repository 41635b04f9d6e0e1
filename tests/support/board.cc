#include "support/board.h"

namespace kestrano {
namespace {

void PutField(std::string& record, FieldPlace field, const std::string& text) {
  record.replace(field.offset, text.size(), text.substr(0, field.size - 1));
}

}  // namespace

std::string MakeRecord(const AreaSpec& area) {
  std::string record(kAreaRecordSize, '\0');
  PutField(record, kAreaName, area.name);
  PutField(record, kAreaPath, area.path);
  PutField(record, kListFileName, area.list_file);
  record[kCdRomFlagOffset] = static_cast<char>(area.cd_rom_flag & 0xff);
  record[kCdRomFlagOffset + 1] = static_cast<char>(area.cd_rom_flag >> 8);
  return record;
}

std::string MakeDatabase(const std::vector<AreaSpec>& areas) {
  std::string database;
  for (const AreaSpec& area : areas) database += MakeRecord(area);
  return database;
}

void FillFieldWithoutNul(std::string& database, int area, FieldPlace field) {
  size_t start = static_cast<size_t>(area - 1) * kAreaRecordSize + field.offset;
  for (size_t i = 0; i < field.size; ++i) database[start + i] = 'X';
}

}  // namespace kestrano
