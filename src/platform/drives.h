// DOS drives on a Linux host.  KESTRANO_DRIVES maps drive letters to host
// directories ("C=/srv/bbs;D=/mnt/cdrom"); without it drive C is "/".  The
// program keeps the current drive and each drive's current directory itself,
// as DOS kept them in the system for every program to share.
//
// The map: entries LETTER=DIRECTORY separated by ';', the letter A to Z in
// either case, the directory absolute.  Empty entries are skipped.  An entry
// is malformed, and reported and ignored, when it does not start with one
// letter and '=', when its directory is empty or does not start with '/', or
// when its letter has been mapped by an earlier entry.  Nothing is trimmed.
// When no entry is usable, drive C is "/".
#ifndef KESTRANO_PLATFORM_DRIVES_H_
#define KESTRANO_PLATFORM_DRIVES_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrano {

class Drives {
 public:
  // Builds the map from the value of KESTRANO_DRIVES (null or empty: drive
  // C is "/").  Each malformed entry adds one line to `warnings` and is
  // otherwise ignored.
  static Drives FromMap(const char* map, std::vector<std::string>* warnings);

  // Takes the working directory the program started in: the drive whose
  // directory holds it (longest match) becomes current, at the rest of the
  // path.  Otherwise the current drive is C (or the first drive) at its root
  // and the working directory is left alone until the first change.  Both
  // sides are compared with their symbolic links resolved.
  void StartAt(const std::string& host_working_directory);

  bool Exists(char letter) const;
  char CurrentDrive() const { return current_; }
  // The drive a DOS path names: its "X:" prefix in upper case, else the
  // current drive.  The drive need not exist.
  char DriveOf(const std::string& dos_path) const;

  // The host path of a DOS path: optional "X:", names separated by '\' or
  // '/', a leading separator for the drive's root, '.' and '..' never above
  // the root; each name looked up as written, else case-blind (a to z) in
  // its directory, the first match in byte order.  A name that does not
  // exist is kept as written.  nullopt when the drive does not exist or the
  // path holds a NUL byte.
  //
  // While the working directory is left alone (see StartAt), a path relative
  // to the current drive's current directory is looked up in the process's
  // working directory, where the process really is, and the result is a
  // relative host path.
  std::optional<std::string> Resolve(const std::string& dos_path) const;
  // The same with every name taken as written, nothing looked up: the host
  // path Resolve gives whenever every name exists as written.
  std::optional<std::string> ResolveAsWritten(const std::string& dos_path) const;

  // One name looked up in a host directory: as written when it exists
  // (even as a dangling link), else the first name in byte order that
  // differs from it only in the case of a to z.  nullopt when neither.
  static std::optional<std::string> FindName(const std::string& host_directory,
                                             const std::string& name);

  // "X:": makes X the current drive.  False when it does not exist.
  bool ChangeDrive(char letter);
  // CD path: changes the current directory of the drive the path names.
  // False when the drive does not exist or the path is not a directory that
  // can be entered.  A relative path starts at the drive's current
  // directory as DOS sees it (its root while the working directory is left
  // alone).
  bool ChangeDirectory(const std::string& dos_path);
  // Enters a host directory, or only checks that it could be entered:
  // returns 0 when it was (or could be), else the errno that says why not.
  using EnterDirectory = std::function<int(const std::string& host_directory)>;
  // CD path as above, with `enter` deciding: it is given the host path with
  // the names as written, and only when that names nothing (ENOENT), the
  // host path with each name looked up case-blind, as Resolve does.  The
  // change is made when `enter` accepts one of them.
  bool ChangeDirectory(const std::string& dos_path, const EnterDirectory& enter);
  // The check of ChangeDirectory(dos_path): a directory that the process
  // may enter.
  static int CheckDirectory(const std::string& host_directory);
  // The current directory in DOS form, "C:\BBS\FILES".  Names keep their
  // host spelling.
  std::string CurrentDirectoryText() const;
  // The same for any drive ("D:\" for one never changed); nullopt when the
  // drive does not exist.
  std::optional<std::string> DirectoryText(char letter) const;
  // The host directory the process should work in: the current drive's
  // current directory, or nullopt while it is to be left where it is.
  std::optional<std::string> HostWorkingDirectory() const;

  // The current drive and whether the working directory is followed yet:
  // what a drive change changes, to be put back when the process cannot
  // follow it.
  struct Position {
    char current = 'C';
    bool working_directory_known = false;
  };
  Position position() const { return {current_, working_directory_known_}; }
  void set_position(const Position& position) {
    current_ = position.current;
    working_directory_known_ = position.working_directory_known;
  }

 private:
  struct Drive {
    std::string host_root;             // host directory, no trailing '/'
                                       // ("/" for the host's root)
    std::vector<std::string> current;  // current directory, names below root
  };
  // Where a DOS path leads: the drive, the host directory the names start
  // from, and the host names below it.
  struct Walk {
    char letter = 'C';
    std::string base;
    std::vector<std::string> names;
    // The host path: the names one below the other from `base`.
    std::string Host() const;
  };
  // Follows a DOS path.  `from_process` makes a path relative to the current
  // drive start in the process's working directory while that is left
  // alone.  Without `look_up` every name is taken as written.  nullopt when
  // the drive does not exist or the path holds a NUL.
  std::optional<Walk> Follow(const std::string& dos_path, bool from_process,
                             bool look_up) const;

  std::map<char, Drive> drives_;  // upper-case letters
  char current_ = 'C';
  char first_ = 'C';  // current when no drive holds the working directory
  bool working_directory_known_ = false;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_DRIVES_H_
