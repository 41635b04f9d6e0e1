// The values of one run.  The run driver owns them for the whole run; the
// per-area step and the failure handler work on them in place, so a run
// that goes on after a failure finds every value as the failure left it.
#ifndef KESTRANO_RUN_RUN_VALUES_H_
#define KESTRANO_RUN_RUN_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>

#include "run/area_database.h"
#include "run/area_range.h"
#include "run/command_line.h"
#include "run/configuration.h"

namespace kestrano {

struct RunValues {
  std::string stage_marker;  // StageMarker
  ArgWords arg_words;
  Configuration configuration;
  std::optional<AreaDatabase> database;
  AreaRange range;            // FirstArea, LastArea
  int16_t area_number = 0;    // AreaNumber
  int16_t area_limit = 0;     // AreaLimit
  AreaRecord record{};        // the record buffer

  // Run-wide texts of the per-area step: empty at start, never cleared.
  std::string drive_command;        // DriveCommand
  std::string directory_command;    // DirectoryCommand
  std::string area_name;
  std::string current_list_file;    // CurrentListFile
  std::string first_command_line;   // FirstCommandLine
  std::string second_command_line;  // SecondCommandLine
};

}  // namespace kestrano

#endif  // KESTRANO_RUN_RUN_VALUES_H_
