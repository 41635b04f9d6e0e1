#include "kestrano-areas/board_view.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/ascii.h"
#include "base/failure.h"
#include "kestrano-areas/board_checks.h"
#include "kestrano-areas/host_checks.h"
#include "platform/dos_line.h"
#include "platform/dos_path.h"
#include "platform/name_lookup.h"
#include "platform/platform.h"
#include "platform/sh_command.h"
#include "run/area_database.h"
#include "run/area_lines.h"
#include "run/area_number.h"
#include "run/command_handover.h"
#include "run/stage_messages.h"
#include "run/text.h"

namespace kestrano {
namespace {

FieldView ReadField(const AreaRecord& record, FieldPlace field) {
  FieldView view;
  try {
    view.text = FieldText(record, field);
  } catch (const Failure&) {
    view.has_nul = false;
    view.text.assign(record.begin() + field.offset,
                     record.begin() + field.offset + field.size);
  }
  return view;
}

bool HasDrive(const std::string& path) {
  return HasDrivePrefix(path) && IsAsciiLetter(path[0]);
}

// The path without the white space a DOS command line skips before it.
std::string WithoutLeadingBlanks(const std::string& path) {
  size_t begin = 0;
  while (begin < path.size() && IsBlank(path[begin])) ++begin;
  return path.substr(begin);
}

void Flag(AreaView& area, std::string code, std::string message) {
  area.flags.push_back({std::move(code), std::move(message)});
}

std::string DriveText(char letter) { return std::string(1, letter) + ":"; }

// Where the process would stand: the current drive's current directory,
// or, while the run has not moved it yet, the directory it started in.
std::string HostDirectory(const Drives& drives) {
  if (std::optional<std::string> host = drives.HostWorkingDirectory()) return *host;
  return RealPath(".").value_or(".");
}

bool NamesDirectory(const Drives& drives, const std::string& path) {
  std::optional<std::string> host = drives.Resolve(path);
  return host && PathIsDirectory(*host);
}

const char kSkips[] = "kestrano fails the area and runs none of its commands";

// The area's drive change and CD, as the run makes them, on `drives`.
// False, with the flag that says why, where the run fails the area.
bool EnterArea(Drives& drives, const std::string& path, int record_count,
               AreaView& area) {
  std::string drive_command = DriveCommand(path);
  if (IsDriveChange(drive_command)) {
    char letter = AsciiUpper(drive_command[0]);
    if (!drives.Exists(letter)) {
      Flag(area, "no-drive",
           "drive " + DriveText(letter) +
               " is not in the drive map (KESTRANO_DRIVES); " + kSkips +
               "; add the drive to KESTRANO_DRIVES (an entry such as " +
               DriveMapExample(letter) + ")");
      return false;
    }
    Drives::Position before = drives.position();
    drives.ChangeDrive(letter);
    std::optional<std::string> host = drives.HostWorkingDirectory();
    if (host && drives.CheckDirectory(*host)) {
      drives.set_position(before);
      Flag(area, "no-directory",
           "the current directory of drive " + DriveText(letter) +
               " cannot be entered; " + kSkips +
               "; check that the directory KESTRANO_DRIVES names for the"
               " drive exists and may be entered");
      return false;
    }
  }
  if (NamesNoDirectory(path)) {
    Flag(area, "empty-path",
         area.past_end
             ? "the area lies past the end of the database (" +
                   std::to_string(record_count) +
                   " areas), so its path is empty; " + kSkips +
                   "; visit areas 1 to " + std::to_string(record_count) +
                   " only (ALL does)"
             : std::string("the path is empty or only white space; ") + kSkips +
                   "; give the area its directory in the board's setup");
    return false;
  }
  std::string directory_command = DirectoryCommand(path);
  ParsedLine parsed = ParseLine(directory_command);
  if (parsed.action == LineAction::kChangeDirectory) {
    const std::string& target = parsed.argument;
    if (!drives.ChangeDirectory(target)) {
      if (HasDrive(target) && !drives.Exists(target[0])) {
        Flag(area, "no-drive",
             "drive " + DriveText(AsciiUpper(target[0])) +
                 " is not in the drive map (KESTRANO_DRIVES); " + kSkips +
                 "; add the drive to KESTRANO_DRIVES");
      } else {
        area.directory = false;
        Flag(area, "no-directory",
             "the directory does not exist where the run stands when it gets"
             " here (drive " + DriveText(drives.CurrentDrive()) + " at " +
                 drives.CurrentDirectoryText() + "); " + kSkips +
                 "; make the directory, or correct the path");
      }
      return false;
    }
  } else if (parsed.action == LineAction::kShowDirectory && parsed.drive != 0 &&
             !drives.Exists(parsed.drive)) {
    Flag(area, "no-drive",
         "drive " + DriveText(AsciiUpper(parsed.drive)) +
             " is not in the drive map (KESTRANO_DRIVES); " + kSkips +
             "; add the drive to KESTRANO_DRIVES");
    return false;
  }
  // A path that names a drive runs only on that drive.
  char named = NamedDrive(path);
  if (named != 0 && named != drives.CurrentDrive()) {
    area.directory = false;
    Flag(area, "drive-not-current",
         "the path names drive " + DriveText(named) +
             " but starts with white space, so the run makes no drive change"
             " and drive " + DriveText(drives.CurrentDrive()) +
             " stays current; " + kSkips +
             "; remove the white space before the drive letter");
    return false;
  }
  area.directory = true;
  return true;
}

// False, with the flag that says so, when the line is too long to run.
bool CheckCommandLine(AreaView& area, const std::string& line,
                      const char* which, const char* outcome) {
  if (line.size() <= kCommandLineLimit) return true;
  Flag(area, std::string(which) + "-command-too-long",
       std::string("the ") + which + " command line is " +
           std::to_string(line.size()) + " characters, over " +
           std::to_string(kCommandLineLimit) + "; kestrano " + outcome +
           "; shorten the command in KESTRANO.CFG or the list-file name");
  return false;
}

// False, with the flag that says why, when the run would refuse to hand
// the area's command line over to the interpreter (on Windows: a
// list-file name no Windows name can be, which cmd.exe could not be given
// as one word).  Lines the run carries out itself are never refused.
bool CheckHandOver(AreaView& area, const BoardView& board,
                   const std::string& line, const std::string& command,
                   const char* which, const char* outcome) {
  size_t literal_from = ListFileFrom(command);
  if (!MayStartProgram(ParseLine(line, literal_from).action, true)) return true;
  std::optional<std::string> refusal =
      HandOverRefusal(board.comspec, line, literal_from);
  if (!refusal) return true;
  // What to mend: the interpreter, which refuses even a plain line; the
  // name, refused whatever the command before it; else the command.
  const char* mend =
      HandOverRefusal(board.comspec, "X Y", 2)
          ? "correct COMSPEC"
      : HandOverRefusal(board.comspec, "X " + area.list_file.text, 2)
          ? "rename the list file in the board's setup"
          : "change the command in KESTRANO.CFG";
  Flag(area, std::string(which) + "-command-refused",
       "kestrano would refuse the " + std::string(which) + " command line (" +
           *refusal + "); kestrano " + outcome + "; " + mend);
  return false;
}

// The list-file word the commands get, and what is worth saying of it.
void CheckListFile(HostFiles& host, AreaView& area, bool comspec_set) {
  const std::string& name = area.list_file.text;
  area.list_file_argument = name;
  // With COMSPEC the line goes to it exactly as built.
  if (comspec_set || name.empty()) return;
  if (area.host_directory) {
    std::optional<std::string> found =
        FindName(host, *area.host_directory, name);
    if (found && *found != name) {
      area.list_file_argument = *found;
      Flag(area, "list-file-other-case",
           "the area's directory holds " + *found + ", not " + name +
               ": the commands get " + *found +
               " (names on a DOS board are case-blind), the report shows " +
               name + "; nothing to do unless another file was meant");
    }
  }
  if (name[0] == '-') {
    area.list_file_argument = "./" + area.list_file_argument;
    Flag(area, "list-file-like-option",
         "the list-file name starts with '-', which a command would read as"
         " an option: the commands get ./" + name +
             " (the same file) instead; rename the list file in the board's"
             " setup if the name is not meant");
  }
}

AreaView ViewArea(Drives& drives, const BoardView& board, int number,
                  const AreaRecord& record) {
  AreaView area;
  area.number = number;
  area.past_end = number > board.record_count;
  area.cd_rom = IsCdRomArea(record);
  area.path = ReadField(record, kAreaPath);
  area.name = ReadField(record, kAreaName);
  area.list_file = ReadField(record, kListFileName);

  if (area.cd_rom) {
    // Passed over by kestrano: nothing of it can go wrong, and the run
    // stays where it is.  Whether its path names a directory is still
    // shown.
    if (area.path.has_nul && !NamesNoDirectory(area.path.text))
      area.directory = NamesDirectory(drives, area.path.text);
    return area;
  }

  // In the order kestrano meets them; the run fails the area at the first.
  if (!area.path.has_nul) {
    Flag(area, "path-without-nul",
         std::string("the path field holds no NUL byte; ") + kSkips +
             "; the record is damaged: correct it in the board's setup");
    return area;
  }
  if (!area.name.has_nul) {
    Flag(area, "name-without-nul",
         std::string("the name field holds no NUL byte; ") + kSkips +
             "; the record is damaged: correct it in the board's setup");
    return area;
  }
  const std::string& path = area.path.text;
  std::string named = WithoutLeadingBlanks(path);
  if (!named.empty() &&
      (!HasDrive(named) || named.size() < 3 || !IsDosSeparator(named[2])))
    Flag(area, "relative-path",
         "the path does not start with a drive and \"\\\"; the directory it"
         " leads to depends on where the areas before it left kestrano, so a"
         " run of other areas can take it elsewhere; give the full path");
  if (!EnterArea(drives, path, board.record_count, area)) return area;
  area.host_directory = drives.host().Shown(HostDirectory(drives));

  if (!area.list_file.has_nul) {
    Flag(area, "list-file-without-nul",
         "the list-file field holds no NUL byte; kestrano changes into the"
         " directory, then fails the area before its commands; the record is"
         " damaged: correct it in the board's setup");
    return area;
  }
  const Configuration& configuration = board.configuration;
  area.first_command_line =
      AreaCommandLine(configuration.first_command, area.list_file.text);
  area.second_command_line =
      AreaCommandLine(configuration.second_command, area.list_file.text);
  CheckListFile(drives.host(), area, board.comspec.has_value());
  bool first_fits = CheckCommandLine(area, area.first_command_line, "first",
                                     "runs neither command for this area");
  bool second_fits =
      CheckCommandLine(area, area.second_command_line, "second",
                       "runs only the first command for this area");
  // The run stops the area at the first command it refuses.
  if (!first_fits ||
      !CheckHandOver(area, board, area.first_command_line,
                     configuration.first_command, "first",
                     "fails the area and runs none of its commands"))
    return area;
  if (second_fits)
    CheckHandOver(area, board, area.second_command_line,
                  configuration.second_command, "second",
                  "runs the first command, then fails the area");
  return area;
}

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int BoardView::CdRomCount() const {
  return static_cast<int>(std::count_if(
      areas.begin(), areas.end(), [](const AreaView& a) { return a.cd_rom; }));
}

int BoardView::PastEndCount() const {
  return static_cast<int>(
      std::count_if(areas.begin(), areas.end(),
                    [](const AreaView& a) { return !a.cd_rom && a.past_end; }));
}

int BoardView::FlaggedCount() const {
  return static_cast<int>(std::count_if(
      areas.begin(), areas.end(), [](const AreaView& a) {
        return !a.cd_rom && !a.past_end && !a.flags.empty();
      }));
}

int BoardView::ToRunCount() const {
  return static_cast<int>(areas.size()) - CdRomCount() - PastEndCount() -
         FlaggedCount();
}

bool BoardView::AnythingFlagged() const {
  if (!board_flags.empty()) return true;
  return std::any_of(areas.begin(), areas.end(),
                     [](const AreaView& a) { return !a.flags.empty(); });
}

std::string BoardView::Summary() const {
  std::string board_text;
  if (!board_flags.empty()) {
    board_text = ' ';
    board_text += Count(static_cast<int>(board_flags.size()), "problem");
    board_text += " of the whole board (above).";
  }
  std::string range_text =
      std::to_string(range.first) + " to " + std::to_string(range.last);
  if (areas.empty())
    return "No area in the range " + range_text + "; kestrano visits none." +
           board_text;
  std::string line = Count(static_cast<int>(areas.size()), "area") + " (" +
                     range_text + "): " + std::to_string(ToRunCount()) +
                     " to run, " + Count(CdRomCount(), "CD-ROM area") +
                     " passed over, ";
  int flagged = FlaggedCount();
  if (flagged == 0) {
    line += "none flagged";
  } else {
    line += std::to_string(flagged) + " flagged (" +
            (flagged == 1 ? "area" : "areas");
    constexpr int kNamed = 10;
    int named = 0;
    for (const AreaView& area : areas) {
      if (area.cd_rom || area.past_end || area.flags.empty()) continue;
      if (named == kNamed) {
        line += " and " + std::to_string(flagged - kNamed) + " more";
        break;
      }
      line += (named == 0 ? " " : ", ") + std::to_string(area.number);
      ++named;
    }
    line += ")";
  }
  int past_end = PastEndCount();
  line += past_end == 0 ? ", none past the end of the database."
                        : ", " + std::to_string(past_end) +
                              " past the end of the database.";
  return line + board_text;
}

BoardView ViewBoard(Platform& platform, Drives drives, const ArgWords& words) {
  BoardView view;
  try {
    view.configuration = ReadConfiguration(platform);
  } catch (const Failure& failure) {
    throw BoardError(ConfigurationFault(platform, failure.what()),
                     kNoConfigMessage);
  }
  view.purge = PurgeIsOn(view.configuration);
  view.comspec = platform.GetEnv("COMSPEC");
  view.drive_map = platform.GetEnv("KESTRANO_DRIVES");
  view.database_path = AreaDatabasePath(view.configuration.board_root);

  std::optional<AreaDatabase> database;
  try {
    database.emplace(AreaDatabase::Open(platform, view.configuration.board_root));
    view.record_count = database->RecordCount();
  } catch (const Failure& failure) {
    std::optional<std::string> host = drives.Resolve(view.database_path);
    throw BoardError(std::string(failure.what()) +
                         (host ? " (on this machine " +
                                     drives.host().Shown(*host) + ")"
                               : "") +
                         "; check line 1 of KESTRANO.CFG and KESTRANO_DRIVES",
                     kNoFareaDatMessage);
  }
  {
    std::string error;
    std::unique_ptr<ReadOnlyFile> file =
        platform.OpenForReading(view.database_path, &error);
    if (file) view.database_bytes = file->Length().value_or(0);
  }
  try {
    view.range = ComputeAreaRange(words, *database);
  } catch (const Failure&) {
    throw BoardError(
        "an area number on the command line lies outside " +
            std::to_string(kAreaNumberMin) + " to " +
            std::to_string(kAreaNumberMax),
        kNoFareaDatMessage);
  }
  if (view.range.first <= view.range.last && view.range.first <= 0)
    throw BoardError("the range starts at area " +
                         std::to_string(view.range.first) +
                         ", and only areas from 1 on have records",
                     kNonNumericMessage);

  // What the whole board shares, in the order the run meets it.
  if (view.drive_map) view.board_flags = CheckDriveMap(*view.drive_map);
  std::vector<AreaFlag> line_ends = CheckLineEnds(view.configuration);
  view.board_flags.insert(view.board_flags.end(), line_ends.begin(), line_ends.end());
  if (view.comspec) {
    std::vector<AreaFlag> comspec = CheckComspec(*view.comspec);
    view.board_flags.insert(view.board_flags.end(), comspec.begin(), comspec.end());
  } else {
    std::vector<AreaFlag> commands =
        CheckCommands(view.configuration, platform.GetEnv("PATH"));
    view.board_flags.insert(view.board_flags.end(), commands.begin(), commands.end());
  }
  std::vector<AreaFlag> length = CheckDatabaseLength(view.database_bytes);
  view.board_flags.insert(view.board_flags.end(), length.begin(), length.end());

  // A wider counter than kestrano's 16 bits, so area 32767 ends the loop.
  AreaRecord record{};
  for (int n = view.range.first; n <= view.range.last; ++n) {
    try {
      database->ReadRecord(static_cast<int16_t>(n), record);
    } catch (const Failure& failure) {
      throw BoardError(failure.what(), "");
    }
    view.areas.push_back(ViewArea(drives, view, n, record));
  }
  return view;
}

}  // namespace kestrano
