#include "kestrano-areas/board_view.h"

#include <algorithm>

#include "console/command_handover.h"
#include "platform/platform.h"
#include "run/area_database.h"
#include "run/failure.h"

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

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void Flag(AreaView& area, std::string code, std::string message) {
  area.flags.push_back({std::move(code), std::move(message)});
}

void CheckPath(Platform& platform, int record_count, AreaView& area) {
  const std::string& path = area.path.text;
  if (path.find_first_not_of(' ') == std::string::npos) {
    Flag(area, "empty-path",
         area.past_end
             ? "the area lies past the end of the database (" +
                   std::to_string(record_count) +
                   " areas), so its path is empty; kestrano has no directory"
                   " to change into and skips the rest of the area"
             : "the path is empty; kestrano has no directory to change into"
               " and skips the rest of the area");
    return;
  }
  if (!HasDrive(path) || path.size() < 3 || !IsSeparator(path[2]))
    Flag(area, "relative-path",
         "the path does not start with a drive and \"\\\"; the directory it"
         " leads to depends on where the areas before it left kestrano");
  if (HasDrive(path) && !platform.IsDirectory(path.substr(0, 2) + "\\")) {
    area.directory = false;
    Flag(area, "no-drive",
         "drive " + path.substr(0, 2) +
             " does not exist under the drive map (KESTRANO_DRIVES);"
             " kestrano skips the rest of the area");
    return;
  }
  area.directory = platform.IsDirectory(path);
  if (!*area.directory)
    Flag(area, "no-directory",
         "the directory does not exist; kestrano skips the rest of the area");
}

void CheckCommandLine(AreaView& area, const std::string& line,
                      const char* which, const char* outcome) {
  if (line.size() <= kCommandLineLimit) return;
  Flag(area, std::string(which) + "-command-too-long",
       std::string("the ") + which + " command line is " +
           std::to_string(line.size()) + " characters, over " +
           std::to_string(kCommandLineLimit) + "; kestrano " + outcome);
}

AreaView ViewArea(Platform& platform, const Configuration& configuration,
                  int record_count, int number, const AreaRecord& record) {
  AreaView area;
  area.number = number;
  area.past_end = number > record_count;
  area.cd_rom = IsCdRomArea(record);
  area.path = ReadField(record, kAreaPath);
  area.name = ReadField(record, kAreaName);
  area.list_file = ReadField(record, kListFileName);

  if (area.cd_rom) {
    // Passed over by kestrano: nothing of it can go wrong.  Where its path
    // leads is still shown.
    if (area.path.has_nul && area.path.text.find_first_not_of(' ') != std::string::npos)
      area.directory = platform.IsDirectory(area.path.text);
    return area;
  }

  // In the order kestrano meets them.
  if (!area.path.has_nul)
    Flag(area, "path-without-nul",
         "the path field holds no NUL byte; kestrano skips the area before"
         " changing into it");
  if (!area.name.has_nul)
    Flag(area, "name-without-nul",
         "the name field holds no NUL byte; kestrano skips the area before"
         " changing into it");
  if (area.path.has_nul) CheckPath(platform, record_count, area);
  if (!area.list_file.has_nul) {
    Flag(area, "list-file-without-nul",
         "the list-file field holds no NUL byte; kestrano changes into the"
         " directory, then skips the rest of the area");
    return area;
  }
  area.first_command_line =
      configuration.first_command + " " + area.list_file.text;
  area.second_command_line =
      configuration.second_command + " " + area.list_file.text;
  CheckCommandLine(area, area.first_command_line, "first",
                   "runs neither command for this area");
  CheckCommandLine(area, area.second_command_line, "second",
                   "runs only the first command for this area");
  return area;
}

}  // namespace

int BoardView::CdRomCount() const {
  return static_cast<int>(std::count_if(
      areas.begin(), areas.end(), [](const AreaView& a) { return a.cd_rom; }));
}

int BoardView::FlaggedCount() const {
  return static_cast<int>(
      std::count_if(areas.begin(), areas.end(),
                    [](const AreaView& a) { return !a.flags.empty(); }));
}

namespace {

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string BoardView::Summary() const {
  std::string range_text =
      std::to_string(range.first) + " to " + std::to_string(range.last);
  if (areas.empty())
    return "No area in the range " + range_text + "; kestrano visits none.";
  int cd_rom = CdRomCount();
  std::string line = Count(static_cast<int>(areas.size()), "area") + " (" +
                     range_text + "): " +
                     std::to_string(static_cast<int>(areas.size()) - cd_rom) +
                     " to run, " + Count(cd_rom, "CD-ROM area") +
                     " passed over; ";
  int flagged = FlaggedCount();
  if (flagged == 0) return line + "nothing flagged.";
  line += std::to_string(flagged) + " flagged: " + (flagged == 1 ? "area" : "areas");
  constexpr int kNamed = 10;
  int named = 0;
  for (const AreaView& area : areas) {
    if (area.flags.empty()) continue;
    if (named == kNamed) {
      line += " and " + std::to_string(flagged - kNamed) + " more";
      break;
    }
    line += (named == 0 ? " " : ", ") + std::to_string(area.number);
    ++named;
  }
  return line + ".";
}

BoardView ViewBoard(Platform& platform, const ArgWords& words) {
  BoardView view;
  try {
    view.configuration = ReadConfiguration(platform);
  } catch (const Failure& failure) {
    throw BoardError(failure.what(), "File Not Found - KESTRANO.CFG");
  }
  view.purge = PurgeIsOn(view.configuration);
  view.database_path = AreaDatabasePath(view.configuration.board_root);

  std::optional<AreaDatabase> database;
  try {
    database.emplace(AreaDatabase::Open(platform, view.configuration.board_root));
    view.record_count = database->RecordCount();
  } catch (const Failure& failure) {
    throw BoardError(failure.what(), "File Not Found - FAREA.DAT");
  }
  try {
    view.range = ComputeAreaRange(words, *database);
  } catch (const Failure&) {
    throw BoardError(
        "an area number on the command line lies outside -32768 to 32767",
        "File Not Found - FAREA.DAT");
  }
  if (view.range.first <= view.range.last && view.range.first <= 0)
    throw BoardError("the range starts at area " +
                         std::to_string(view.range.first) +
                         ", and only areas from 1 on have records",
                     "ERROR - Non Numeric Value entered on command line!");

  // A wider counter than kestrano's 16 bits, so area 32767 ends the loop.
  AreaRecord record{};
  for (int n = view.range.first; n <= view.range.last; ++n) {
    try {
      database->ReadRecord(static_cast<int16_t>(n), record);
    } catch (const Failure& failure) {
      throw BoardError(failure.what(), "");
    }
    view.areas.push_back(
        ViewArea(platform, view.configuration, view.record_count, n, record));
  }
  return view;
}

}  // namespace kestrano
