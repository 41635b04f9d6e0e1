// DOS drives on a Linux host.  KESTRANO_DRIVES maps drive letters to host
// directories ("C=/srv/bbs;D=/mnt/cdrom"); without it drive C is "/".  The
// program keeps the current drive and each drive's current directory itself,
// as DOS kept them in the system for every program to share.
#ifndef KESTRANO_PLATFORM_DRIVES_H_
#define KESTRANO_PLATFORM_DRIVES_H_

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
  // and the working directory is left alone until the first change.
  void StartAt(const std::string& host_working_directory);

  bool Exists(char letter) const;
  char CurrentDrive() const { return current_; }

  // The host path of a DOS path: optional "X:", names separated by '\' or
  // '/', a leading separator for the drive's root, '.' and '..' never above
  // the root; each name looked up as written, else case-blind (a to z) in
  // its directory, the first match in byte order.  A name that does not
  // exist is kept as written.  nullopt when the drive does not exist.
  std::optional<std::string> Resolve(const std::string& dos_path) const;

  // "X:": makes X the current drive.  False when it does not exist.
  bool ChangeDrive(char letter);
  // CD path: changes the current directory of the drive the path names.
  // False when the drive does not exist or the path is not a directory.
  bool ChangeDirectory(const std::string& dos_path);
  // The current directory in DOS form, "C:\BBS\FILES".
  std::string CurrentDirectoryText() const;
  // The host directory the process should work in: the current drive's
  // current directory, or nullopt while it is to be left where it is.
  std::optional<std::string> HostWorkingDirectory() const;

 private:
  struct Drive {
    std::string host_root;             // host directory, no trailing '/'
    std::vector<std::string> current;  // current directory, names below root
  };
  std::map<char, Drive> drives_;  // upper-case letters
  char current_ = 'C';
  bool working_directory_known_ = false;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_DRIVES_H_
