#include "run/configuration.h"

#include <memory>
#include <optional>

#include "base/ascii.h"
#include "base/failure.h"
#include "platform/platform.h"
#include "run/text.h"
#include "run/text_line_reader.h"

namespace kestrano {
namespace {

constexpr int kLines = 4;

// The host directory of the current directory, where the file is looked
// for, for messages; nullopt when the platform cannot tell.
std::optional<std::string> Directory(Platform& platform) {
  std::optional<std::string> host_path = platform.HostPath(kConfigurationFileName);
  size_t slash = host_path ? host_path->rfind('/') : std::string::npos;
  if (slash == std::string::npos) return std::nullopt;
  return host_path->substr(0, slash == 0 ? 1 : slash);
}

// "KESTRANO.CFG in DIRECTORY", for messages.
std::string FileIn(Platform& platform) {
  std::optional<std::string> directory = Directory(platform);
  return std::string(kConfigurationFileName) + (directory ? " in " + *directory : "");
}

// Why the file ended after `read` lines, which `lines` hold.
std::string EndedEarly(const std::string& file, const std::string* const* lines,
                       int read) {
  // LF alone never ends a line, so a file written with Unix line ends reads
  // as one long line that holds them all.
  for (int i = 0; i < read; ++i)
    if (lines[i]->find('\n') != std::string::npos)
      return file + kHasUnixLineEnds +
             "; its lines must end in CR LF, as on DOS";
  return file +
         (read == 0 ? " holds no line" : " ends after line " + std::to_string(read)) +
         "; it needs four: the board root, the purge switch and two commands";
}

}  // namespace

Configuration ReadConfiguration(Platform& platform) {
  std::string error;
  std::unique_ptr<ReadOnlyFile> file =
      platform.OpenForReading(kConfigurationFileName, &error);
  if (!file) {
    std::optional<std::string> directory = Directory(platform);
    throw Failure(std::string("cannot open ") + kConfigurationFileName +
                  " in the current directory" +
                  (directory ? ", " + *directory : "") + ": " + error);
  }
  TextLineReader reader(*file);
  Configuration configuration;
  std::string* lines[kLines] = {
      &configuration.board_root, &configuration.purge_backups,
      &configuration.first_command, &configuration.second_command};
  for (int line = 0; line < kLines; ++line) {
    try {
      *lines[line] = reader.ReadTextLine();
    } catch (const FileEnded&) {
      throw Failure(EndedEarly(FileIn(platform), lines, line));
    } catch (const Failure& failure) {
      throw Failure("cannot read line " + std::to_string(line + 1) + " of " +
                    FileIn(platform) + ": " + failure.what());
    }
  }
  return configuration;  // the file is closed here
}

bool PurgeIsOn(const Configuration& configuration) {
  return AsciiUpperCase(configuration.purge_backups) == "Y";
}

}  // namespace kestrano
