/*
 * Turns the text description of the areas into checked AreaDescription values, and each of those
 * into a fixed-size record. ParseAreaDescriptions cuts the text into lines and the lines into
 * trimmed fields, and gathers the faults of all lines before it throws. EncodeAreaRecord checks no
 * lengths itself, so it relies on areas that have passed the parser's checks.
 */
#include "make-farea/area_description.h"

#include <algorithm>

#include "base/ascii.h"

namespace kestrano {
namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = line.find('|', start);
    // Without a further bar the length is npos - start, which substr cuts to the rest of the line.
    // An empty last field is kept: "a|b|" gives "a", "b" and "".
    fields.push_back(Trim(line.substr(start, bar - start)));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

void CheckText(const std::string& where, const char* what,
               const std::string& text, FieldPlace field) {
  if (text.find('\0') != std::string::npos)
    throw DescriptionError(where + ": the " + what + " holds a NUL byte");
  // One byte of the field is kept for the NUL that ends the text.
  if (text.size() > field.size - 1)
    throw DescriptionError(where + ": the " + what + " is " +
                           std::to_string(text.size()) + " bytes; at most " +
                           std::to_string(field.size - 1) + " fit");
}

void PutText(AreaRecord& record, FieldPlace field, const std::string& text) {
  // Copies without a bound, so the text must have passed CheckText for the same field. The NUL
  // after it is the zero already in the record.
  std::copy(text.begin(), text.end(), record.begin() + field.offset);
}

}  // namespace

std::vector<AreaDescription> ParseAreaDescriptions(const std::string& text) {
  std::vector<AreaDescription> areas;
  std::vector<std::string> faults;  // every line that is no area
  size_t start = 0;
  int line_number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end is still read; `start` then passes the size and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string content = Trim(line);
    // Skipped lines have been counted already, so the numbers in messages match the file.
    if (content.empty() || content[0] == '#') continue;

    std::string where = "line " + std::to_string(line_number);
    try {
      std::vector<std::string> fields = SplitFields(line);
      if (fields.size() < 3 || fields.size() > 4)
        throw DescriptionError(where + ": " + std::to_string(fields.size()) +
                               " fields; an area has name | path | list file"
                               " [| CD-ROM]");
      AreaDescription area;
      area.name = fields[0];
      area.path = fields[1];
      area.list_file = fields[2];
      // An empty fourth field, as after a closing bar, leaves cd_rom false.
      if (fields.size() == 4 && !fields[3].empty()) {
        if (!SameIgnoringAsciiCase(fields[3], "CD-ROM"))
          throw DescriptionError(where + ": the fourth field is \"" + fields[3] +
                                 "\"; it can only be CD-ROM");
        area.cd_rom = true;
      }
      CheckText(where, "name", area.name, kAreaName);
      CheckText(where, "path", area.path, kAreaPath);
      CheckText(where, "list-file name", area.list_file, kListFileName);
      areas.push_back(area);
    } catch (const DescriptionError& error) {
      // Caught line by line so that parsing goes on; a line adds at most one fault, its first.
      faults.push_back(error.what());
    }
  }
  // One bad line is enough for no areas to be returned.
  if (!faults.empty()) throw DescriptionError(std::move(faults));
  return areas;
}

AreaRecord EncodeAreaRecord(const AreaDescription& area) {
  // The braces zero the whole record, which ends the texts and fills the unused bytes.
  AreaRecord record{};
  PutText(record, kAreaName, area.name);
  PutText(record, kAreaPath, area.path);
  PutText(record, kListFileName, area.list_file);
  record[kCdRomFlagOffset] = area.cd_rom ? 1 : 0;
  return record;
}

}  // namespace kestrano
