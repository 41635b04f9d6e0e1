// The board as kestrano sees it: the configuration, the area database and
// the areas of a range, each with what would go wrong when kestrano ran it.
// Read through kestrano's own code, in kestrano's order, following the run
// from area to area through every drive change and CD on a copy of the
// drives; nothing is run, no directory is entered and nothing is written.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "run/area_range.h"
#include "run/command_line.h"
#include "run/configuration.h"

namespace kestrano {

class Platform;

// What the lister has to say of an area or of the whole board.  A problem
// (the default) is what would make the run fail or do harm: it makes the
// lister's exit status 1.  A note is shown and changes nothing: the run
// does the right thing, and the note tells what it will do.  `code` is
// fixed for scripts ("no-directory"...), `message` says it in words and
// what to do about it.  A message holds board texts as their bytes (code
// page 437) and is otherwise ASCII.
struct AreaFlag {
  std::string code;
  std::string message;
  bool note = false;
};

// Whether any of `flags` is a problem.
bool AnyProblem(const std::vector<AreaFlag>& flags);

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
  // Whether the area's CD would succeed where the run stands when it gets
  // there (for a CD-ROM area: whether its path names a directory); nullopt
  // when no CD is tried.
  std::optional<bool> directory;
  // The host directory the area's commands would run in; nullopt when the
  // run does not get that far (or passes the area over).
  std::optional<std::string> host_directory;
  // The two command lines as kestrano builds them (empty when the list-file
  // field holds no NUL), and the list-file word the commands get: the
  // file the area's directory has, "./" in front of a name starting with
  // '-'.
  std::string first_command_line;
  std::string second_command_line;
  std::string list_file_argument;
  std::vector<AreaFlag> flags;  // never any for a CD-ROM area

  // Whether the run reports the area ("Creating ..."): it gets into the
  // area's directory and cuts its list-file name.  A problem may still
  // fail it afterwards (a command line over the limit).
  bool Reported() const;
  bool HasProblem() const { return AnyProblem(flags); }
  bool HasNote() const;
};

struct BoardView {
  Configuration configuration;
  bool purge = false;
  bool windows_names = false;  // device names are reserved (Windows)
  std::optional<std::string> comspec;  // COMSPEC, when set
  std::optional<std::string> drive_map;  // KESTRANO_DRIVES, when set
  std::string database_path;
  uint64_t database_bytes = 0;
  int record_count = 0;
  AreaRange range;
  std::vector<AreaFlag> board_flags;  // for the whole board
  std::vector<AreaView> areas;

  // Where the database was found on this machine, and the drive map in
  // force, for the header.
  std::optional<std::string> database_host_path;
  std::string drives_in_force;

  int CdRomCount() const;
  int PastEndCount() const;
  // Areas with a problem, past the end of the database left out (they are
  // counted apart).
  int FlaggedCount() const;
  // Areas the run reports ("Creating ..."): as many as it will show.
  int ToRunCount() const;
  // Of those, the ones with a problem all the same.
  int ToRunFlaggedCount() const;
  // Areas with a note (and no problem).
  int NotedCount() const;
  // Whether there is a problem anywhere: in an area or of the board.  Notes
  // alone leave the exit status 0.
  bool AnyProblemAtAll() const;
  // One line: how many areas, how many kestrano would run, how many are
  // passed over, flagged (which) and past the end, and which have notes.
  std::string Summary() const;
};

// Why kestrano would stop before its first area.  `what()` says why in
// words and what to do; `kestrano_message` is the line kestrano itself
// would print (empty when it has none for the case).
class BoardError : public std::runtime_error {
 public:
  BoardError(const std::string& what, std::string kestrano_message)
      : std::runtime_error(what), kestrano_message(std::move(kestrano_message)) {}
  std::string kestrano_message;
};

// Reads KESTRANO.CFG from the current directory, opens the area database,
// works out the range from the words and follows the run through each area
// of it, starting from `drives` as the run would find them.
BoardView ViewBoard(Platform& platform, Drives drives, const ArgWords& words);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_VIEW_H_
