// Building area databases for tests.
#ifndef KESTRANO_TESTS_SUPPORT_BOARD_H_
#define KESTRANO_TESTS_SUPPORT_BOARD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "run/area_database.h"

namespace kestrano {

struct AreaSpec {
  std::string name;
  std::string path;
  std::string list_file;
  uint16_t cd_rom_flag = 0;
};

// One 512-byte record.
std::string MakeRecord(const AreaSpec& area);
// Records one after the other, area 1 first.
std::string MakeDatabase(const std::vector<AreaSpec>& areas);
// Fills a field of record `area` (from 1) with a non-NUL byte, so that it
// holds no NUL at all.
void FillFieldWithoutNul(std::string& database, int area, FieldPlace field);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_BOARD_H_
