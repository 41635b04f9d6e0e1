// The lines the program carries out itself, on the drives it keeps, the
// same way on every system: a drive change ("X:"), CD or CHDIR with a
// path, CD alone (or with a drive only), and the program's own DEL.  Once
// a drive or directory has changed, the process moves into the current
// drive's current directory, so that every command runs there.
#ifndef KESTRANO_DOS_BUILTIN_LINES_H_
#define KESTRANO_DOS_BUILTIN_LINES_H_

#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "dos/dos_line.h"
#include "dos/drives.h"
#include "platform/host_files.h"
#include "platform/platform.h"

namespace kestrano {

// Whether the program carries out a line of `action` itself, on every
// system and whatever interpreter is named: drive changes and CD.
bool IsBuiltinLine(LineAction action);

class BuiltinLines {
 public:
  // Told each host directory the process has entered.
  using Entered = std::function<void(const std::string& host_directory)>;
  // Given the program's messages about a DEL, which are no failure.
  using Report = std::function<void(const std::string& text)>;

  BuiltinLines(Drives& drives, HostFiles& host, Entered entered)
      : drives_(drives), host_(host), entered_(std::move(entered)) {}

  // Carries out a line for which IsBuiltinLine holds.  False, with `error`
  // in words (the DOS path, and the host path tried), when the drive does
  // not exist or the directory cannot be entered; the drives are then as
  // they were.  CD alone puts the directory it shows in `outcome->shown`.
  bool Run(const ParsedLine& parsed, CommandOutcome* outcome,
           std::string* error);

  // DEL and ERASE: one file, found by FindName; never a directory.  What
  // goes wrong is reported and is no failure.  A bare name is looked up
  // and deleted in the directory the process stands in, relative to it: a
  // path that named that directory when it was entered may lead elsewhere
  // by now (renamed, and a link put in its place).
  void Delete(const std::string& name, const Report& report);

 private:
  bool ChangeDrive(char letter, std::string* error);
  bool ChangeDirectory(const std::string& path, std::string* error);
  bool ShowDirectory(char letter, CommandOutcome* outcome, std::string* error);
  // Moves the process into a host directory.
  std::error_code Enter(const std::string& host_directory);
  // Moves the process into the current drive's current directory, unless
  // it is there already.  False, with `reason`, when it cannot.
  bool FollowDrives(std::string* reason);
  // Why a CD to a DOS path failed, in words, with the host path tried.
  std::string WhyNotEntered(const std::string& dos_path);
  // Whether `host_directory`, resolved, lies in a drive (see
  // Drives::Confined); when not, `outside_` says where it leads.
  bool InsideDrives(const std::string& host_directory,
                    const std::optional<std::string>& resolved);
  // The message for a directory that leads out of the drives: `named`
  // (the DOS path or directory) and `outside_`.
  std::string LeadsOutside(const std::string& named);

  Drives& drives_;
  HostFiles& host_;
  Entered entered_;
  std::string where_;  // the host directory last entered, or empty
  // Where the process started, for going back there from a directory
  // outside the drives before any other was entered.
  std::optional<std::string> start_;
  // Why the last directory refused lay outside the drives: the link and
  // where it leads.
  std::string outside_;
};

}  // namespace kestrano

#endif  // KESTRANO_DOS_BUILTIN_LINES_H_
