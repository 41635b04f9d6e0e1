#include "kestrano-areas/board_view.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "base/ascii.h"
#include "base/failure.h"
#include "dos/dos_line.h"
#include "dos/dos_path.h"
#include "dos/host_path.h"
#include "dos/name_lookup.h"
#include "dos/plain_name.h"
#include "host/common/sh_command.h"
#include "kestrano-areas/board_checks.h"
#include "kestrano-areas/host_checks.h"
#include "platform/platform.h"
#include "run/area_database.h"
#include "run/area_lines.h"
#include "run/area_number.h"
#include "run/command_handover.h"
#include "run/stage_messages.h"
#include "run/text.h"
#include "run/word_hints.h"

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

// A problem: the run fails the area, or does harm there.
void Flag(AreaView& area, std::string code, std::string message) {
  area.flags.push_back({std::move(code), std::move(message)});
}

// A note: shown, and the run does the right thing.
void Note(AreaView& area, std::string code, std::string message) {
  area.flags.push_back({std::move(code), std::move(message), true});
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

// The drive map in force, for the header: "C: /srv/dos, D: /mnt/cd
// (KESTRANO_DRIVES)".
std::string DriveMapText(const Drives& drives,
                         const std::optional<std::string>& given) {
  std::string text;
  for (const auto& [letter, root] : drives.Roots())
    text += (text.empty() ? "" : ", ") + DriveText(letter) + " " +
            drives.host().Shown(root);
  if (given && !given->empty()) return text + " (KESTRANO_DRIVES)";
  return text + (CommandsGoToTheShell() ? " (KESTRANO_DRIVES is not set)"
                                        : " (the machine's own drives)");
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
  // With a drive map, the run enters only a directory that lies in one of
  // the drives once its links are resolved.
  if (drives.Confined()) {
    std::string host = HostDirectory(drives);
    std::optional<std::string> resolved = drives.host().Canonical(host);
    if (resolved && !drives.Holds(*resolved)) {
      area.directory = false;
      area.host_directory = *resolved;
      Flag(area, "outside-drives",
           "the directory " + host + " leads to " + *resolved +
               ", outside every drive of KESTRANO_DRIVES (a symbolic link on"
               " the way); " + kSkips +
               "; map that directory as a drive in KESTRANO_DRIVES if it is"
               " meant, else remove the link");
      return false;
    }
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

// The names of each directory looked into for twins, by their upper-case
// form: read once for the whole board, as the areas share the directories
// on the way to theirs (C:\BBS\FILES for every area of a board).
using NamesByCase = std::map<std::string, std::vector<std::string>>;
using ListedDirectories = std::map<std::string, NamesByCase>;

// A directory on the way to the area's that has a twin beside it, a name
// that differs only in case (FILES/UPLOAD beside FILES/Upload): on DOS
// they were one directory, here the run takes the one the path leads to.
void CheckCaseTwins(const Drives& drives, ListedDirectories& listed,
                    AreaView& area) {
  const std::string& directory = *area.host_directory;
  std::string root;
  for (const auto& [letter, host_root] : drives.Roots())
    if (letter == drives.CurrentDrive()) root = host_root;
  if (root.empty() || directory.compare(0, root.size(), root) != 0) return;
  std::string parent = root;
  size_t at = root.size();
  while (at < directory.size()) {
    while (at < directory.size() && directory[at] == '/') ++at;
    size_t end = directory.find('/', at);
    if (end == std::string::npos) end = directory.size();
    if (end == at) break;
    std::string name = directory.substr(at, end - at);
    at = end;
    auto [names, unread] = listed.try_emplace(parent);
    if (unread) {
      auto& by_upper = names->second;
      drives.host().ForEachName(parent, [&by_upper](std::string_view other) {
        by_upper[AsciiUpperCase(other)].emplace_back(other);
      });
    }
    std::vector<std::string> twins;
    if (auto same = names->second.find(AsciiUpperCase(name));
        same != names->second.end())
      for (const std::string& other : same->second)
        if (other != name) twins.push_back(other);
    std::sort(twins.begin(), twins.end());
    std::string here = JoinHostPath(parent, name);
    for (const std::string& twin : twins)
      Note(area, "directory-case-twin",
           "beside " + drives.host().Shown(here) + " is " +
               drives.host().Shown(JoinHostPath(parent, twin)) +
               ", which differs only in case: kestrano uses " + name +
               ", the name the path leads to, and never looks into " + twin +
               "; on DOS they were one directory: move the files into one and"
               " remove the other");
    parent = here;
  }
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
      Note(area, "list-file-other-case",
           "the area's directory holds " + *found + ", not " + name +
               ": the commands get " + *found +
               " (names on a DOS board are case-blind), the report shows " +
               name + "; nothing to do unless another file was meant");
    }
  }
  if (name[0] == '-') {
    area.list_file_argument = "./" + area.list_file_argument;
    Note(area, "list-file-like-option",
         "the list-file name starts with '-', which a command would read as"
         " an option: the commands get ./" + name +
             " (the same file) instead; rename the list file in the board's"
             " setup if the name is not meant");
  }
}

AreaView ViewArea(Drives& drives, ListedDirectories& listed,
                  const BoardView& board, int number, const AreaRecord& record) {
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
    Note(area, "relative-path",
         "the path does not start with a drive and \"\\\"; the directory it"
         " leads to depends on where the areas before it left kestrano: in this"
         " range it is the one shown, but a run of other areas can take it"
         " elsewhere; give the full path");
  if (!EnterArea(drives, path, board.record_count, area)) return area;
  // Where the commands really run: the directory with its links resolved.
  area.host_directory = HostDirectory(drives);
  CheckCaseTwins(drives, listed, area);
  if (std::optional<std::string> resolved =
          drives.host().Canonical(*area.host_directory))
    area.host_directory = *resolved;
  area.host_directory = drives.host().Shown(*area.host_directory);

  if (!area.list_file.has_nul) {
    Flag(area, "list-file-without-nul",
         "the list-file field holds no NUL byte; kestrano changes into the"
         " directory, then fails the area before its commands; the record is"
         " damaged: correct it in the board's setup");
    return area;
  }
  if (std::string why = WhyNotPlainName(area.list_file.text,
                                        board.windows_names);
      !why.empty()) {
    Flag(area, "list-file-not-plain",
         why + "; kestrano changes into the directory, then fails the area"
               " before its commands (a list file elsewhere would have them"
               " write and delete outside the area); give the area a plain"
               " list-file name in the board's setup");
    return area;
  }
  const Configuration& configuration = board.configuration;
  area.first_command_line =
      AreaCommandLine(configuration.first_command, area.list_file.text);
  area.second_command_line =
      AreaCommandLine(configuration.second_command, area.list_file.text);
  CheckListFile(drives.host(), area, board.comspec.has_value());
  // An empty command is no command: no line of it is handed over.
  bool first_none = NamesNoCommand(configuration.first_command);
  bool second_none = NamesNoCommand(configuration.second_command);
  bool first_fits =
      first_none || CheckCommandLine(area, area.first_command_line, "first",
                                     "runs neither command for this area");
  bool second_fits =
      second_none ||
      CheckCommandLine(area, area.second_command_line, "second",
                       "runs only the first command for this area");
  // The run stops the area at the first command it refuses.
  if (!first_fits ||
      (!first_none &&
       !CheckHandOver(area, board, area.first_command_line,
                      configuration.first_command, "first",
                      "fails the area and runs none of its commands")))
    return area;
  if (second_fits && !second_none)
    CheckHandOver(area, board, area.second_command_line,
                  configuration.second_command, "second",
                  "runs the first command, then fails the area");
  return area;
}

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "area 5", "areas 2, 3 and 4 more": the areas for which `pick` holds.
std::string AreaList(const std::vector<AreaView>& areas, int count,
                     const std::function<bool(const AreaView&)>& pick) {
  constexpr int kNamed = 10;
  std::string line = count == 1 ? "area" : "areas";
  int named = 0;
  for (const AreaView& area : areas) {
    if (!pick(area)) continue;
    if (named == kNamed) {
      line += " and " + std::to_string(count - kNamed) + " more";
      break;
    }
    line += (named == 0 ? " " : ", ") + std::to_string(area.number);
    ++named;
  }
  return line;
}

}  // namespace

bool AnyProblem(const std::vector<AreaFlag>& flags) {
  return std::any_of(flags.begin(), flags.end(),
                     [](const AreaFlag& flag) { return !flag.note; });
}

bool AreaView::Reported() const {
  return !cd_rom && host_directory.has_value() && list_file.has_nul;
}

bool AreaView::HasNote() const {
  return std::any_of(flags.begin(), flags.end(),
                     [](const AreaFlag& flag) { return flag.note; });
}

namespace {

// An area the summary counts among the flagged: one with a problem, past
// the end of the database left out (counted apart).
bool IsFlagged(const AreaView& a) {
  return !a.cd_rom && !a.past_end && a.HasProblem();
}

bool IsNoted(const AreaView& a) { return !a.HasProblem() && a.HasNote(); }

int CountIf(const std::vector<AreaView>& areas,
            const std::function<bool(const AreaView&)>& pick) {
  return static_cast<int>(std::count_if(areas.begin(), areas.end(), pick));
}

}  // namespace

int BoardView::CdRomCount() const {
  return CountIf(areas, [](const AreaView& a) { return a.cd_rom; });
}

int BoardView::PastEndCount() const {
  return CountIf(areas, [](const AreaView& a) { return !a.cd_rom && a.past_end; });
}

int BoardView::FlaggedCount() const { return CountIf(areas, IsFlagged); }

int BoardView::ToRunCount() const {
  return CountIf(areas, [](const AreaView& a) { return a.Reported(); });
}

int BoardView::ToRunFlaggedCount() const {
  return CountIf(areas,
                 [](const AreaView& a) { return a.Reported() && IsFlagged(a); });
}

int BoardView::NotedCount() const { return CountIf(areas, IsNoted); }

bool BoardView::AnyProblemAtAll() const {
  if (AnyProblem(board_flags)) return true;
  return std::any_of(areas.begin(), areas.end(),
                     [](const AreaView& a) { return a.HasProblem(); });
}

std::string BoardView::Summary() const {
  std::string board_text;
  int board_problems = static_cast<int>(std::count_if(
      board_flags.begin(), board_flags.end(),
      [](const AreaFlag& flag) { return !flag.note; }));
  int board_notes = static_cast<int>(board_flags.size()) - board_problems;
  if (board_problems > 0)
    board_text += " " + Count(board_problems, "problem") +
                  " of the whole board (above).";
  if (board_notes > 0)
    board_text += " " + Count(board_notes, "note") + " on the whole board (above).";
  std::string range_text =
      std::to_string(range.first) + " to " + std::to_string(range.last);
  if (areas.empty())
    return "No area in the range " + range_text + "; kestrano visits none." +
           board_text;
  std::string line = Count(static_cast<int>(areas.size()), "area") + " (" +
                     range_text + "): " + std::to_string(ToRunCount()) +
                     " to run";
  // Areas the run reports and then fails all the same.
  if (int both = ToRunFlaggedCount(); both > 0)
    line += " (" + std::to_string(both) + " of them flagged)";
  line += ", " + Count(CdRomCount(), "CD-ROM area") + " passed over, ";
  int flagged = FlaggedCount();
  if (flagged == 0)
    line += "none flagged";
  else
    line += std::to_string(flagged) + " flagged (" +
            AreaList(areas, flagged, IsFlagged) + ")";
  int past_end = PastEndCount();
  line += past_end == 0 ? ", none past the end of the database."
                        : ", " + std::to_string(past_end) +
                              " past the end of the database.";
  if (int noted = NotedCount(); noted > 0)
    line += " Notes on " + std::to_string(noted) + " (" +
            AreaList(areas, noted, IsNoted) + "), nothing to mend.";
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
  view.windows_names = platform.WindowsNames();
  view.comspec = platform.GetEnv("COMSPEC");
  view.drive_map = platform.GetEnv("KESTRANO_DRIVES");
  view.database_path = AreaDatabasePath(view.configuration.board_root);
  view.database_host_path = platform.HostPath(view.database_path);

  std::optional<AreaDatabase> database;
  try {
    database.emplace(AreaDatabase::Open(platform, view.configuration.board_root));
    view.record_count = database->RecordCount();
  } catch (const Failure& failure) {
    // The reason names the host path tried, when there was one.
    std::string reason = failure.what();
    const std::optional<std::string>& host = view.database_host_path;
    if (host && reason.find(*host) == std::string::npos)
      reason += " (on this machine " + *host + ")";
    throw BoardError(reason +
                         "; check line 1 of KESTRANO.CFG and KESTRANO_DRIVES",
                     kNoFareaDatMessage);
  }
  view.drives_in_force = DriveMapText(drives, view.drive_map);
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
  if (view.range.first <= view.range.last && view.range.first <= 0) {
    std::optional<std::string> hint = NotANumberHint(words);
    throw BoardError(hint ? *hint
                          : "the range starts at area " +
                                std::to_string(view.range.first) +
                                ", and only areas from 1 on have records",
                     kNonNumericMessage);
  }

  // What the whole board shares, in the order the run meets it.
  auto add = [&view](const std::vector<AreaFlag>& flags) {
    view.board_flags.insert(view.board_flags.end(), flags.begin(), flags.end());
  };
  if (view.drive_map) add(CheckDriveMap(*view.drive_map));
  add(CheckLineEnds(view.configuration));
  if (std::optional<std::string> hint = RangeSlipHint(words))
    view.board_flags.push_back({"range-in-one-word", *hint, true});
  add(CheckPurgeLine(view.configuration));
  add(view.comspec ? CheckComspec(*view.comspec)
                   : CheckCommands(view.configuration, platform.GetEnv("PATH")));
  add(CheckDatabaseLength(view.database_bytes));
  // The finish step goes back to the board root, which with a drive map
  // must lie in a drive once its links are resolved.
  if (drives.Confined()) {
    std::optional<std::string> host = drives.Resolve(view.configuration.board_root);
    std::optional<std::string> resolved =
        host ? drives.host().Canonical(*host) : std::nullopt;
    if (resolved && !drives.Holds(*resolved))
      view.board_flags.push_back(
          {"board-root-outside-drives",
           "the board root (line 1 of KESTRANO.CFG) leads to " + *resolved +
               ", outside every drive of KESTRANO_DRIVES (a symbolic link on"
               " the way): kestrano cannot go back there at the end of the"
               " run; map that directory as a drive, or give the board root"
               " its real place"});
  }

  // A wider counter than kestrano's 16 bits, so area 32767 ends the loop.
  AreaRecord record{};
  ListedDirectories listed;
  for (int n = view.range.first; n <= view.range.last; ++n) {
    try {
      database->ReadRecord(static_cast<int16_t>(n), record);
    } catch (const Failure& failure) {
      throw BoardError(failure.what(), "");
    }
    view.areas.push_back(ViewArea(drives, listed, view, n, record));
  }
  return view;
}

}  // namespace kestrano
