#include "run/configuration.h"

#include <memory>

#include "platform/platform.h"
#include "run/failure.h"
#include "run/text.h"
#include "run/text_line_reader.h"

namespace kestrano {

Configuration ReadConfiguration(Platform& platform) {
  std::string error;
  std::unique_ptr<ReadOnlyFile> file =
      platform.OpenForReading(kConfigurationFileName, &error);
  if (!file) throw Failure(std::string("cannot open ") +
                           kConfigurationFileName + ": " + error);
  TextLineReader reader(*file);
  Configuration configuration;
  configuration.board_root = reader.ReadTextLine();
  configuration.purge_backups = reader.ReadTextLine();
  configuration.first_command = reader.ReadTextLine();
  configuration.second_command = reader.ReadTextLine();
  return configuration;  // the file is closed here
}

bool PurgeIsOn(const Configuration& configuration) {
  return UpperCase(configuration.purge_backups) == "Y";
}

}  // namespace kestrano
