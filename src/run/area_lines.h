// The command lines of an area, as the per-area step hands them over and
// as kestrano-areas shows them: the drive change, the CD, the two
// configured commands with the list-file name, and the purge.
#ifndef KESTRANO_RUN_AREA_LINES_H_
#define KESTRANO_RUN_AREA_LINES_H_

#include <cstddef>
#include <string>

namespace kestrano {

// The purge's line.
inline constexpr char kPurgeLine[] = "DEL FILES.BK$";

// The drive command: the path's first two characters, handed over only
// when they are a drive letter and a colon (IsDriveChange).
std::string DriveCommand(const std::string& area_path);

// "CD " and the path; a text too long is a Failure.
std::string DirectoryCommand(const std::string& area_path);

// A configured command, one blank and the list-file name; a text too long
// is a Failure.
std::string AreaCommandLine(const std::string& command,
                            const std::string& list_file);

// Where the list-file name begins in AreaCommandLine(command, ...).
inline size_t ListFileFrom(const std::string& command) {
  return command.size() + 1;
}

// Whether a configured command is empty or only blanks and tabs: no
// command, which nothing is handed over for.
bool NamesNoCommand(const std::string& command);

// Whether an area path is empty or only blanks and tabs: its CD would
// name no directory, only show the current one.
bool NamesNoDirectory(const std::string& area_path);

// The drive an area path names after its leading blanks and tabs ("X:",
// the letter in upper case), or 0 for none.
char NamedDrive(const std::string& area_path);

}  // namespace kestrano

#endif  // KESTRANO_RUN_AREA_LINES_H_
