// Checks of what the whole board shares, made before any area: the
// configuration file's line ends, the two configured commands, COMSPEC,
// and the end of the area database.  Each finding is an AreaFlag with a
// fixed code and a message that says what to do.
#ifndef KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_CHECKS_H_
#define KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_CHECKS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrano-areas/board_view.h"
#include "run/configuration.h"

namespace kestrano {

class Platform;

// Why KESTRANO.CFG, found in the current directory, does not read as four
// lines, in words: Unix line ends named as such, else how many lines it
// has.  `reader_says` is what the reader gave as the reason.
std::string ConfigurationFault(Platform& platform, const std::string& reader_says);

// The entries of KESTRANO_DRIVES that kestrano reports and ignores, each
// as written.
std::vector<AreaFlag> CheckDriveMap(const std::string& map);

// A setting that holds an LF byte: the file has Unix line ends, and the
// LF became part of the line.
std::vector<AreaFlag> CheckLineEnds(const Configuration& configuration);

// Line 2, the purge switch, when it is neither Y (on) nor empty or a no
// (off): "Yes", "Y " and the like leave the purge off.
std::vector<AreaFlag> CheckPurgeLine(const Configuration& configuration);

// Lines 3 and 4 as /bin/sh or a direct start would take them: empty, a
// program named the DOS way, a program that is not found on `path`.
std::vector<AreaFlag> CheckCommands(const Configuration& configuration,
                                    const std::optional<std::string>& path);

// COMSPEC, when set: every command then goes to it as "COMSPEC /C line".
std::vector<AreaFlag> CheckComspec(const std::string& comspec);

// A database whose length is no multiple of 512 ends in a partial record.
std::vector<AreaFlag> CheckDatabaseLength(uint64_t bytes);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_AREAS_BOARD_CHECKS_H_
