// The configuration file "KESTRANO.CFG": four text lines.
#ifndef KESTRANO_RUN_CONFIGURATION_H_
#define KESTRANO_RUN_CONFIGURATION_H_

#include <string>

namespace kestrano {

class Platform;

inline constexpr char kConfigurationFileName[] = "KESTRANO.CFG";

// What every message about a file written with Unix line ends says of it,
// after its name: LF alone never ends a line.
inline constexpr char kHasUnixLineEnds[] = " has Unix line ends (LF)";

struct Configuration {
  std::string board_root;      // BoardRoot
  std::string purge_backups;   // PurgeBackups, the line as read
  std::string first_command;   // FirstCommand
  std::string second_command;  // SecondCommand
};

// Reads the four lines of KESTRANO.CFG from the current directory and
// closes the file.  Any failure (no file, fewer than four lines, a line over
// 32,767 bytes, a read error) is a Failure that says in words what a sysop
// can act on: the directory looked in, how many lines there were, Unix
// line ends.
Configuration ReadConfiguration(Platform& platform);

// The purge switch is on exactly when the line, upper-cased, is "Y".
bool PurgeIsOn(const Configuration& configuration);

}  // namespace kestrano

#endif  // KESTRANO_RUN_CONFIGURATION_H_
