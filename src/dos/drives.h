// DOS drives on the host.  The drive map (drive_map.h) gives each drive
// letter a host directory; the program keeps the current drive and each
// drive's current directory itself, as DOS kept them in the system for
// every program to share.  Everything it asks of the host goes through
// HostFiles.
#ifndef KESTRANO_DOS_DRIVES_H_
#define KESTRANO_DOS_DRIVES_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/host_files.h"

namespace kestrano {

class Drives {
 public:
  // Builds the map from the value of KESTRANO_DRIVES (ParseDriveMap), over
  // `host`, which must outlive every copy.
  static Drives FromMap(HostFiles& host, const char* map,
                        std::vector<std::string>* warnings);
  // The drives as a run finds them at its start: FromMap, then StartAt the
  // process's working directory.
  static Drives AtStart(HostFiles& host, const char* map,
                        std::vector<std::string>* warnings);

  // The host the drives ask.
  HostFiles& host() const { return *host_; }

  // Takes the working directory the program started in: the drive whose
  // directory holds it (longest match) becomes current, at the rest of the
  // path.  Otherwise the current drive is C (or the first drive) at its root
  // and the working directory is left alone until the first change.  Both
  // sides are compared as HostFiles::Canonical gives them.
  void StartAt(const std::string& host_working_directory);

  bool Exists(char letter) const;
  // Each drive's letter and host root, in letter order.
  std::vector<std::pair<char, std::string>> Roots() const;
  // One warning for each drive whose host root does not exist or is not a
  // directory ("KESTRANO_DRIVES maps drive E: to /b, which does not exist").
  void CheckRoots(std::vector<std::string>* warnings) const;
  char CurrentDrive() const { return current_; }
  // The drive a DOS path names: its "X:" prefix in upper case, else the
  // current drive.  The drive need not exist.
  char DriveOf(const std::string& dos_path) const;

  // The host path of a DOS path: optional "X:", names separated by '\' or
  // '/', a leading separator for the drive's root, '.' and '..' never above
  // the root; each name found by FindName (name_lookup.h).  A name that
  // does not exist is kept as written.  nullopt when the drive does not exist or the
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
  // Why Resolve gave nullopt, in words: "no such drive X:", or "not a
  // valid path" (a NUL byte in it).
  std::string WhyNotResolved(const std::string& dos_path) const;

  // Resolve, made absolute against the process's working directory; for
  // messages.
  std::optional<std::string> AbsoluteHostPath(const std::string& dos_path) const;

  // "X:": makes X the current drive.  False when it does not exist.
  bool ChangeDrive(char letter);
  // CD path: changes the current directory of the drive the path names.
  // False when the drive does not exist or the path is not a directory that
  // can be entered.  A relative path starts at the drive's current
  // directory as DOS sees it (its root while the working directory is left
  // alone).
  bool ChangeDirectory(const std::string& dos_path);
  // Enters a host directory, or only checks that it could be entered: no
  // error when it was (or could be), else why not.
  using EnterDirectory =
      std::function<std::error_code(const std::string& host_directory)>;
  // CD path as above, with `enter` deciding: it is given the host path with
  // the names as written, and only when that names nothing, the
  // host path with each name looked up case-blind, as Resolve does.  The
  // change is made when `enter` accepts one of them.
  bool ChangeDirectory(const std::string& dos_path, const EnterDirectory& enter);
  // The check of ChangeDirectory(dos_path): a directory that the process
  // may enter (HostFiles::CheckEnter).
  std::error_code CheckDirectory(const std::string& host_directory) const;
  // The current directory in DOS form, "C:\BBS\FILES".  Names keep their
  // host spelling.
  std::string CurrentDirectoryText() const;
  // The same for any drive ("D:\" for one never changed); nullopt when the
  // drive does not exist.
  std::optional<std::string> DirectoryText(char letter) const;
  // The host directory the process should work in: the current drive's
  // current directory, or nullopt while it is to be left where it is.
  std::optional<std::string> HostWorkingDirectory() const;

  // Whether a directory can lie outside every drive: no drive is the
  // host's root, as none is without a drive map.
  bool Confined() const;
  // Whether `resolved_directory` (absolute, its symbolic links resolved)
  // lies in the resolved directory of a drive, or is one.
  bool Holds(const std::string& resolved_directory) const;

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
                                       // ("/" for the host's root, "X:/"
                                       // for a Windows drive's)
    std::vector<std::string> current;  // current directory, names below root
  };
  explicit Drives(HostFiles& host) : host_(&host) {}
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

  // Each drive's directory as HostFiles::Canonical gives it (as written
  // when it cannot be resolved), with no trailing '/' but for "/"; made at
  // the first use.
  const std::map<char, std::string>& ResolvedRoots() const;
  // The drive whose resolved directory holds `directory` (longest match),
  // or 0, with the length of that directory ("/" counts as 0).
  char Holder(const std::string& directory, size_t* length) const;

  HostFiles* host_;
  std::map<char, Drive> drives_;  // upper-case letters
  mutable std::map<char, std::string> resolved_roots_;
  mutable bool roots_resolved_ = false;
  char current_ = 'C';
  char first_ = 'C';  // current when no drive holds the working directory
  bool working_directory_known_ = false;
};

}  // namespace kestrano

#endif  // KESTRANO_DOS_DRIVES_H_
