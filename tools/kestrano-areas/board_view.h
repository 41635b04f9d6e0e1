// The board as kestrano sees it: the configuration, the area database and
// the areas of a range, each with what would go wrong when kestrano ran it.
// Read through kestrano's own code, in kestrano's order; nothing is run and
// nothing is written.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/area_range.h"
#include "run/command_line.h"
#include "run/configuration.h"

namespace kestrano {

class Platform;

// Something that would go wrong for an area.  `code` is fixed for scripts
// ("no-directory"...), `message` says it in words.
struct AreaFlag {
  std::string code;
  std::string message;
};

// A text field of the record: its bytes before the first NUL, or, when it
// holds no NUL, all of its bytes.
struct FieldView {
  std::string text;
  bool has_nul = true;
};

struct AreaView {
  int number = 0;
  bool cd_rom = false;      // kestrano passes the area over
  bool past_end = false;    // beyond the database's last whole record
  FieldView name;
  FieldView path;
  FieldView list_file;
  // Whether the path names a directory under the current drive map; nullopt
  // when there is no path to look up (no NUL, or empty).
  std::optional<bool> directory;
  // The two command lines as kestrano builds them (empty when the list-file
  // field holds no NUL).
  std::string first_command_line;
  std::string second_command_line;
  std::vector<AreaFlag> flags;  // never any for a CD-ROM area
};

struct BoardView {
  Configuration configuration;
  bool purge = false;
  std::string database_path;
  int record_count = 0;
  AreaRange range;
  std::vector<AreaView> areas;

  int CdRomCount() const;
  int FlaggedCount() const;
  // One line: how many areas, how many kestrano would run, which are
  // flagged.
  std::string Summary() const;
};

// Why kestrano would stop before its first area.  `what()` says why in
// words; `kestrano_message` is the line kestrano itself would print (empty
// when it has none for the case).
class BoardError : public std::runtime_error {
 public:
  BoardError(const std::string& what, std::string kestrano_message)
      : std::runtime_error(what), kestrano_message(std::move(kestrano_message)) {}
  std::string kestrano_message;
};

// Reads KESTRANO.CFG from the current directory, opens the area database,
// works out the range from the words and reads each area of it.
BoardView ViewBoard(Platform& platform, const ArgWords& words);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_
