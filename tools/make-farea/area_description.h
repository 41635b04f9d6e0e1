// A text description of a board's file areas, and the FAREA.DAT records it
// stands for.
//
// One area a line, area 1 first, fields separated by "|":
//
//   name | DOS path | list-file name [| CD-ROM]
//
// Blanks and tabs around a field are dropped; the fourth field, when
// present, is "CD-ROM" (any case) for an area kept on CD-ROM, or empty.
// Empty lines and lines whose first non-blank byte is "#" hold no area.
// Bytes are taken as they stand (the board's code page); a CR before the
// line end is dropped.
#ifndef KESTRANO_TOOLS_MAKE_FAREA_AREA_DESCRIPTION_H_
#define KESTRANO_TOOLS_MAKE_FAREA_AREA_DESCRIPTION_H_

#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "run/area_database.h"

namespace kestrano {

struct AreaDescription {
  std::string name;       // at most 40 bytes
  std::string path;       // at most 80 bytes
  std::string list_file;  // at most 80 bytes
  bool cd_rom = false;
};

// Lines that do not describe an area: `faults` says what is wrong with
// each, naming its line; what() is the first.
class DescriptionError : public std::runtime_error {
 public:
  explicit DescriptionError(const std::string& what)
      : std::runtime_error(what), faults{what} {}
  explicit DescriptionError(std::vector<std::string> all)
      : std::runtime_error(all.front()), faults(std::move(all)) {}
  std::vector<std::string> faults;
};

// The areas of a description, in order.  Throws DescriptionError, naming
// every such line, for lines with the wrong number of fields, an unknown
// fourth field, a text too long for its field, or a NUL byte in a text.
std::vector<AreaDescription> ParseAreaDescriptions(const std::string& text);

// The 512-byte record of an area: each text followed by NUL in its field,
// CdRomFlag 1 for a CD-ROM area, every other byte zero.
AreaRecord EncodeAreaRecord(const AreaDescription& area);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_MAKE_FAREA_AREA_DESCRIPTION_H_
