// The drive map: which host directory each DOS drive letter stands for,
// from the value of KESTRANO_DRIVES ("C=/srv/bbs;D=/mnt/cdrom").
//
// Entries LETTER=DIRECTORY separated by ';', the letter A to Z in either
// case, the directory absolute.  Empty entries are skipped.  An entry is
// malformed, and reported and ignored, when it does not start with one
// letter and '=', when its directory is empty or not an absolute host
// path (IsAbsoluteHostPath: "/srv/bbs", on Windows "D:\DOSBOX\C"), or
// when its letter has been mapped by an earlier entry.  Nothing is
// trimmed.  When no entry is usable, drive C is "/".
#ifndef KESTRANO_DOS_DRIVE_MAP_H_
#define KESTRANO_DOS_DRIVE_MAP_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

struct DriveMap {
  // Upper-case letters to host directories, with no trailing '/' ("/" for
  // the host's root, "X:/" for a Windows drive's).
  std::map<char, std::string> roots;
  // The drive that is current when no drive holds the working directory:
  // C when mapped, else the first entry's.
  char first = 'C';
};

// The map from the text of KESTRANO_DRIVES (null or empty: drive C is
// "/").  Each malformed entry adds one line to `warnings` (when not null).
DriveMap ParseDriveMap(const char* text, std::vector<std::string>* warnings);

// The text of the drive map the system's platform starts from:
// KESTRANO_DRIVES, and on Windows without it the real drives, each its own
// letter's root.  One file for each system (host/posix/drive_map.cc,
// host/win32/drive_map.cc).
std::string SystemDriveMap();

}  // namespace kestrano

#endif  // KESTRANO_DOS_DRIVE_MAP_H_
