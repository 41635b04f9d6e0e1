#include "run/area_step.h"

#include "console/command_handover.h"
#include "console/console.h"
#include "run/failure.h"
#include "run/run_values.h"
#include "run/stage_marker.h"
#include "run/text.h"

namespace kestrano {
namespace {

// An area path that is empty or only blanks names no directory.
bool NamesNoDirectory(const std::string& area_path) {
  return area_path.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void RunAreaStep(RunValues& values, Console& console,
                 CommandHandOver& hand_over) {
  // 1 and 2: the record read still runs in the stage the run left.
  values.database->ReadRecord(values.area_number, values.record);
  values.stage_marker = kStageNoDirectory;

  // 3: CD-ROM areas are passed over without a word.
  if (IsCdRomArea(values.record)) return;

  // 4 to 7.
  std::string area_path = FieldText(values.record, kAreaPath);
  values.drive_command = FirstCharacters(area_path, 2);
  values.directory_command = JoinText({"CD ", area_path});
  values.area_name = FieldText(values.record, kAreaName);

  // 8 and 9: into the area's directory.  Only a drive letter and a colon is
  // handed over as a drive change; anything else in its place is passed
  // over, never run.  The commands below run only in the area's own
  // directory, so a path that names none stops the step here.
  if (IsDriveChange(values.drive_command)) hand_over.HandOver(values.drive_command);
  if (NamesNoDirectory(area_path))
    throw Failure("area " + std::to_string(values.area_number) +
                  " has no directory");
  hand_over.HandOver(values.directory_command);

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

  // 12: both lines are built before either is handed over.  The list-file
  // name is passed on as one literal word.
  const Configuration& configuration = values.configuration;
  values.first_command_line =
      JoinText({configuration.first_command, " ", values.current_list_file});
  values.second_command_line =
      JoinText({configuration.second_command, " ", values.current_list_file});
  hand_over.HandOver(values.first_command_line,
                     configuration.first_command.size() + 1);
  hand_over.HandOver(values.second_command_line,
                     configuration.second_command.size() + 1);

  // 13.
  if (PurgeIsOn(configuration)) hand_over.HandOver("DEL FILES.BK$");
}

}  // namespace kestrano
