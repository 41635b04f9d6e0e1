// The grammar of a DOS path: an optional drive ("X:"), names separated by
// '\' or '/', a leading separator for the drive's root; and the DOS form
// of a directory that CD prints.
#ifndef KESTRANO_DOS_DOS_PATH_H_
#define KESTRANO_DOS_DOS_PATH_H_

#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

inline bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

// Whether a path starts with a drive: any byte, then ':'.
inline bool HasDrivePrefix(std::string_view dos_path) {
  return dos_path.size() >= 2 && dos_path[1] == ':';
}

// The start of a DOS path: its drive and whether it starts at the root.
struct DosPathStart {
  bool has_drive = false;  // "X:" in front
  char drive = 0;          // its letter in upper case (has_drive)
  bool from_root = false;  // a separator right after the drive
  size_t names_at = 0;     // where its names begin
};

DosPathStart ReadDosPathStart(std::string_view dos_path);

// The next name of a DOS path from `*at` on, moving `*at` past it; the
// empty names and "." are passed over, ".." is a name (for the walk to
// take back).  False when no name is left.
bool NextDosName(std::string_view dos_path, size_t* at, std::string_view* name);

// The last name of a DOS path as written, separators at its end passed
// over ("." and ".." included; empty for a drive or root alone).
std::string_view LastDosName(std::string_view dos_path);

// Whether a name for DEL is bare: no drive, no separator.
bool IsBareName(std::string_view name);

// The DOS form of a directory: "C:\" and the names below the root joined
// by '\' ("C:\BBS\FILES").
std::string DosDirectoryText(char letter, const std::vector<std::string>& names);

}  // namespace kestrano

#endif  // KESTRANO_DOS_DOS_PATH_H_
