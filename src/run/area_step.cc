#include "run/area_step.h"

#include "base/failure.h"
#include "base/printable_text.h"
#include "console/console.h"
#include "dos/plain_name.h"
#include "platform/platform.h"
#include "run/area_lines.h"
#include "run/command_handover.h"
#include "run/run_values.h"
#include "run/stage_marker.h"
#include "run/text.h"

namespace kestrano {
namespace {

// What a message about a command that did not succeed begins with: that
// the backup stays, when the purge switch is on.
std::string Kept(const RunValues& values) {
  return PurgeIsOn(values.configuration) ? "FILES.BK$ kept: " : "";
}

// A configured command with one blank and the list-file name; a line too
// long for a text says which one it is.
std::string CommandLine(const RunValues& values, const std::string& command,
                        const char* which) {
  try {
    return AreaCommandLine(command, values.current_list_file);
  } catch (const Failure& failure) {
    throw Failure(Kept(values) + "the " + which + " command line: " +
                  failure.what());
  }
}

// Hands one of the area's two commands over; a failure says which one it
// was.  An empty command (or one of blanks alone) is no command: nothing is
// handed over, and it counts as succeeded.
CommandOutcome HandOverCommand(CommandHandOver& hand_over,
                               const RunValues& values, const char* which,
                               const std::string& command,
                               const std::string& line, const AreaFacts& area) {
  if (NamesNoCommand(command)) return CommandOutcome{};
  try {
    return hand_over.HandOver(line, ListFileFrom(command), &area);
  } catch (const Failure& failure) {
    throw Failure(Kept(values) + "the " + which + " command: " + failure.what());
  }
}

// Whether a command succeeded.  When it did not, standard error says so in
// one line.
bool Succeeded(CommandHandOver& hand_over, const RunValues& values,
               const char* which, const CommandOutcome& outcome) {
  if (outcome.Succeeded()) return true;
  hand_over.Report("area " + std::to_string(values.area_number) + ": " +
                   Kept(values) + "the " + which + " command " +
                   DescribeEnd(outcome));
  return false;
}

}  // namespace

bool RunAreaStep(RunValues& values, Platform& platform, Console& console,
                 CommandHandOver& hand_over) {
  // 1 and 2: the record read still runs in the stage the run left.
  values.database->ReadRecord(values.area_number, values.record);
  values.stage_marker = kStageNoDirectory;

  // 3: CD-ROM areas are passed over without a word.
  if (IsCdRomArea(values.record)) return true;

  // 4 to 7.
  std::string area_path = FieldText(values.record, kAreaPath);
  values.drive_command = DriveCommand(area_path);
  values.directory_command = DirectoryCommand(area_path);
  values.area_name = FieldText(values.record, kAreaName);

  // 8 and 9: into the area's directory.  Only a drive letter and a colon is
  // handed over as a drive change; anything else in its place is passed
  // over, never run.  The commands below run only in the area's own
  // directory, so a path that names none stops the step here.
  if (IsDriveChange(values.drive_command)) hand_over.HandOver(values.drive_command);
  if (NamesNoDirectory(area_path))
    throw Failure("the area path is empty or only blanks and tabs: no"
                  " directory to run the commands in");
  hand_over.HandOver(values.directory_command);
  // A path whose drive change was passed over (white space before its
  // drive letter) changed the directory of a drive that is not current.
  if (char path_drive = NamedDrive(area_path); path_drive != 0) {
    char current_drive = platform.CurrentDrive();
    if (path_drive != current_drive)
      throw Failure(std::string("path on drive ") + path_drive +
                    ":, but the current drive is " + current_drive +
                    ":; not run");
  }

  // 10.
  values.current_list_file = FieldText(values.record, kListFileName);

  // 11: the report.
  console.PrintTextLine("");
  SetColour(console, 3);
  console.PrintText("Creating ");
  console.PrintText(values.current_list_file);
  SetColour(console, 3);
  console.PrintText(" for File Area #");
  SetColour(console, 11);
  console.PrintNumberLine(values.area_number);
  SetColour(console, 11);
  console.PrintTextLine(values.area_name);

  // 12: the commands get the list-file name only as a plain name in the
  // area's directory: a path, a drive or a device from the database would
  // have them write and delete elsewhere.
  if (std::string why =
          WhyNotPlainName(values.current_list_file, platform.WindowsNames());
      !why.empty())
    throw Failure(Kept(values) + why + ": \"" +
                  BoardText(values.current_list_file) + "\"; no command run");

  // Both lines are built before either is handed over.  The list-file
  // name is passed on as one literal word, and every command of the area
  // is told which area it belongs to.
  const Configuration& configuration = values.configuration;
  values.first_command_line =
      CommandLine(values, configuration.first_command, "first");
  values.second_command_line =
      CommandLine(values, configuration.second_command, "second");
  const AreaFacts area{values.area_number, values.area_name, area_path,
                       values.current_list_file};
  bool first_succeeded = Succeeded(
      hand_over, values, "first",
      HandOverCommand(hand_over, values, "first", configuration.first_command,
                      values.first_command_line, area));
  bool second_succeeded = Succeeded(
      hand_over, values, "second",
      HandOverCommand(hand_over, values, "second", configuration.second_command,
                      values.second_command_line, area));
  bool succeeded = first_succeeded && second_succeeded;

  // 13: the backup stays when a command did not succeed, since it may then
  // be the last good copy of the list.
  if (PurgeIsOn(configuration) && succeeded) {
    try {
      hand_over.HandOver(kPurgeLine, std::string::npos, &area);
    } catch (const Failure& failure) {
      throw Failure(std::string("the purge: ") + failure.what());
    }
  }
  return succeeded;
}

}  // namespace kestrano
