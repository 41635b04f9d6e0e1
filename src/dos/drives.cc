/*
 * Keeps a current directory for each DOS drive and translates DOS paths into host paths from that
 * state. Follow does the walk for Resolve, ResolveAsWritten and ChangeDirectory, collecting names
 * below a base directory; Walk::Host joins them. StartAt places the program by comparing the
 * working directory with the canonical roots. Until a drive holds that directory or a change
 * succeeds, working_directory_known_ is false and relative paths on the current drive start from
 * the process's own directory. The drive and directory changes here update this state and do not
 * themselves move the process, though an `enter` callback may.
 */
#include "dos/drives.h"

#include "base/ascii.h"
#include "base/printable_text.h"
#include "dos/dos_path.h"
#include "dos/drive_map.h"
#include "dos/host_path.h"
#include "dos/name_lookup.h"

namespace kestrano {

Drives Drives::FromMap(HostFiles& host, const char* map,
                       std::vector<std::string>* warnings) {
  Drives drives(host);
  DriveMap parsed = ParseDriveMap(map, warnings);
  // Each drive starts at its root, with no names in its current directory.
  for (auto& [letter, root] : parsed.roots)
    drives.drives_[letter] = Drive{std::move(root), {}};
  drives.first_ = parsed.first;
  drives.current_ = parsed.first;
  return drives;
}

Drives Drives::AtStart(HostFiles& host, const char* map,
                       std::vector<std::string>* warnings) {
  Drives drives = FromMap(host, map, warnings);
  // Without a working directory to go by (removed, or beyond reach), no
  // drive holds it and the process stays where it is.
  if (std::optional<std::string> cwd = host.WorkingDirectory())
    drives.StartAt(*cwd);
  return drives;
}

void Drives::StartAt(const std::string& host_working_directory) {
  // Positions from an earlier start are dropped first, so the early returns below leave each drive
  // at its root.
  for (auto& [letter, drive] : drives_) drive.current.clear();
  current_ = first_;
  working_directory_known_ = false;

  // A directory that cannot be resolved is compared as given.
  std::string cwd = host_->Canonical(host_working_directory)
                        .value_or(host_working_directory);
  // Roots can be matched against an absolute path only; otherwise the directory stays unknown and
  // the first drive stays current.
  if (!IsAbsoluteHostPath(cwd)) return;
  size_t held_length = 0;
  char holder = Holder(cwd, &held_length);
  if (holder == 0) {
    current_ = first_;
    return;
  }
  current_ = holder;
  Drive& drive = drives_[current_];
  // With root /srv/bbs and working directory /srv/bbs/files/new, held_length is 8, rest is
  // "/files/new" and the drive's names become "files" and "new".
  std::string rest = cwd.substr(held_length);
  size_t at = 0;
  while (at < rest.size()) {
    size_t slash = rest.find('/', at);
    if (slash == std::string::npos) slash = rest.size();
    // The slash at the front of rest would otherwise give an empty name.
    if (slash > at) drive.current.push_back(rest.substr(at, slash - at));
    at = slash + 1;
  }
  working_directory_known_ = true;
}

const std::map<char, std::string>& Drives::ResolvedRoots() const {
  // The roots are resolved once and kept, so a link changed on the host later does not alter the
  // answers of Holder, Confined and Holds.
  if (!roots_resolved_) {
    roots_resolved_ = true;
    for (const auto& [letter, drive] : drives_) {
      std::string root =
          host_->Canonical(drive.host_root).value_or(drive.host_root);
      // A root "D:/" becomes "D:", so that Holder finds the '/' of "D:/BBS" right after the root's
      // length.
      if (root.size() > 1 && root.back() == '/') root.pop_back();
      resolved_roots_[letter] = std::move(root);
    }
  }
  return resolved_roots_;
}

char Drives::Holder(const std::string& directory, size_t* length) const {
  char holder = 0;
  *length = 0;
  for (const auto& [letter, root] : ResolvedRoots()) {
    // "/" holds every absolute path; any other root holds itself and what
    // lies below it, never a mere name prefix (/srv/bb does not hold /srv/bbs).
    size_t root_length = root == "/" ? 0 : root.size();
    bool holds = root == "/" ||
                 (directory.compare(0, root.size(), root) == 0 &&
                  (directory.size() == root.size() || directory[root.size()] == '/'));
    // The first match is taken even at length 0, which lets "/" hold a path. After that a root
    // must be strictly longer, so of two drives with the same root the lower letter wins.
    if (!holds || (holder != 0 && root_length <= *length)) continue;
    holder = letter;
    *length = root_length;
  }
  return holder;
}

bool Drives::Confined() const {
  // Testing the resolved roots also catches a drive whose directory is a link to "/".
  for (const auto& [letter, root] : ResolvedRoots())
    if (root == "/") return false;
  return true;
}

bool Drives::Holds(const std::string& resolved_directory) const {
  size_t length = 0;
  return Holder(resolved_directory, &length) != 0;
}

bool Drives::Exists(char letter) const {
  return drives_.count(AsciiUpper(letter)) != 0;
}

std::vector<std::pair<char, std::string>> Drives::Roots() const {
  std::vector<std::pair<char, std::string>> roots;
  for (const auto& [letter, drive] : drives_) roots.emplace_back(letter, drive.host_root);
  return roots;
}

void Drives::CheckRoots(std::vector<std::string>* warnings) const {
  if (warnings == nullptr) return;
  for (const auto& [letter, drive] : drives_) {
    HostKind kind = host_->KindOf(drive.host_root);
    const char* what = nullptr;
    if (kind == HostKind::kMissing) {
      what = "which does not exist";
    } else if (kind == HostKind::kFile || kind == HostKind::kOther) {
      what = "which is not a directory";
    } else if (kind == HostKind::kLink) {
      // For a link the kind does not tell what it leads to, so entering it is checked. An error
      // other than the two below, such as missing permission, gives no warning because the
      // directory may well exist.
      std::error_code why = CheckDirectory(drive.host_root);
      if (why == std::errc::no_such_file_or_directory)
        what = "a link to nothing that exists";
      else if (why == std::errc::not_a_directory)
        what = "a link to something that is not a directory";
    }
    if (what == nullptr) continue;
    warnings->push_back(std::string("KESTRANO_DRIVES maps drive ") + letter +
                        ": to " + PrintableText(host_->Shown(drive.host_root)) +
                        ", " + what);
  }
}

char Drives::DriveOf(const std::string& dos_path) const {
  if (HasDrivePrefix(dos_path)) return AsciiUpper(dos_path[0]);
  return current_;
}

std::optional<Drives::Walk> Drives::Follow(const std::string& dos_path,
                                           bool from_process,
                                           bool look_up) const {
  // A host call that takes a C string would stop at the NUL and act on a shorter path than the one
  // given.
  if (dos_path.find('\0') != std::string::npos) return std::nullopt;
  DosPathStart path = ReadDosPathStart(dos_path);
  Walk walk;
  walk.letter = path.has_drive ? path.drive : current_;
  auto found = drives_.find(walk.letter);
  if (found == drives_.end()) return std::nullopt;
  const Drive& drive = found->second;

  walk.base = drive.host_root;
  if (path.from_root) {
    // From the drive's root.
  } else if (from_process && !working_directory_known_ &&
             walk.letter == current_) {
    // The names stay empty here, so a leading ".." has nothing to take back and cannot climb above
    // the process's directory.
    walk.base.assign(1, '.');  // the working directory
  } else {
    // The current directory's names go in first so that ".." can take them back one by one.
    walk.names = drive.current;
  }

  // Below a name that is not there nothing can be found, so the names
  // after it are not looked up (a long path of missing names stays cheap).
  size_t missing_from = std::string::npos;  // index of the first missing name
  size_t at = path.names_at;
  std::string_view name;
  while (NextDosName(dos_path, &at, &name)) {
    if (name == "..") {
      // At the root ".." is simply passed over.
      if (!walk.names.empty()) walk.names.pop_back();
      // In "C:\NONE\..\FILES" a missing NONE sets missing_from to 0; ".." brings the size back to
      // 0, the missing name is gone, and FILES is looked up again.
      if (walk.names.size() <= missing_from) missing_from = std::string::npos;
      continue;
    }
    std::optional<std::string> host_name;
    if (look_up && missing_from == std::string::npos) {
      // Each lookup searches the directory reached so far, so names found earlier must already be
      // in walk.names with their host spelling.
      host_name = FindName(*host_, walk.Host(), std::string(name));
      if (!host_name) missing_from = walk.names.size();
    }
    if (host_name)
      walk.names.push_back(std::move(*host_name));
    else
      walk.names.emplace_back(name);
  }
  return walk;
}

std::string Drives::Walk::Host() const { return JoinHostPath(base, names); }

std::optional<std::string> Drives::Resolve(const std::string& dos_path) const {
  std::optional<Walk> walk = Follow(dos_path, /*from_process=*/true,
                                    /*look_up=*/true);
  if (!walk) return std::nullopt;
  // A result does not mean that the file exists, since missing names are kept as written.
  return walk->Host();
}

std::optional<std::string> Drives::ResolveAsWritten(
    const std::string& dos_path) const {
  std::optional<Walk> walk = Follow(dos_path, /*from_process=*/true,
                                    /*look_up=*/false);
  if (!walk) return std::nullopt;
  return walk->Host();
}

std::string Drives::WhyNotResolved(const std::string& dos_path) const {
  char letter = DriveOf(dos_path);
  // Follow refuses a path for a NUL or an unknown drive, so with the drive present the NUL is the
  // cause. If both apply, the drive is named.
  return Exists(letter) ? std::string("not a valid path")
                        : std::string("no such drive ") + letter + ":";
}

std::optional<std::string> Drives::AbsoluteHostPath(
    const std::string& dos_path) const {
  std::optional<std::string> host_path = Resolve(dos_path);
  if (!host_path || IsAbsoluteHostPath(*host_path)) return host_path;
  // Relative to where the process is, while no drive holds that.
  std::optional<std::string> directory = host_->WorkingDirectory();
  // The relative path is still better in a message than none.
  if (!directory) return host_path;
  if (host_path->empty() || *host_path == ".") return *directory;
  // The leading "./" would otherwise end up in the middle of the joined path.
  if (host_path->compare(0, 2, "./") == 0) host_path->erase(0, 2);
  return JoinHostPath(*directory, *host_path);
}

bool Drives::ChangeDrive(char letter) {
  letter = AsciiUpper(letter);
  if (!Exists(letter)) return false;
  current_ = letter;
  // From now on relative paths start at this drive's kept directory instead of the process's own.
  // A caller that cannot make the process follow can restore the earlier position().
  working_directory_known_ = true;
  return true;
}

std::error_code Drives::CheckDirectory(const std::string& host_directory) const {
  return host_->CheckEnter(host_directory);
}

bool Drives::ChangeDirectory(const std::string& dos_path) {
  return ChangeDirectory(dos_path, [this](const std::string& host_directory) {
    return CheckDirectory(host_directory);
  });
}

bool Drives::ChangeDirectory(const std::string& dos_path,
                             const EnterDirectory& enter) {
  // Where every name exists as written, looking each one up would find it
  // as written: one try of the whole path does, and only a path that names
  // nothing is looked up name by name.  Any other refusal (not a
  // directory, no permission, a loop) would come again for the same path.
  std::optional<Walk> walk =
      Follow(dos_path, /*from_process=*/false, /*look_up=*/false);
  if (!walk) return false;
  std::string host = walk->Host();
  std::error_code error = enter(host);
  if (error == std::errc::no_such_file_or_directory) {
    // This second walk cannot come back empty: a NUL or an unknown drive would have stopped the
    // first one.
    std::optional<Walk> found =
        Follow(dos_path, /*from_process=*/false, /*look_up=*/true);
    std::string found_host = found->Host();
    // If the lookup changed no spelling, a second try would only repeat the refusal.
    if (found_host != host) {
      error = enter(found_host);
      walk = std::move(found);
    }
  }
  // Nothing has been stored yet, so a refused change leaves the drives as they were.
  if (error) return false;
  // The directory goes to the drive the path names, and current_ stays: with C current, "D:\FILES"
  // moves D and leaves C selected.
  drives_[walk->letter].current = std::move(walk->names);
  working_directory_known_ = true;
  return true;
}

std::string Drives::CurrentDirectoryText() const {
  // The fallback covers a current letter that is not in the map, as set_position does not check
  // it.
  return DirectoryText(current_).value_or(std::string(1, current_) + ":\\");
}

std::optional<std::string> Drives::DirectoryText(char letter) const {
  letter = AsciiUpper(letter);
  auto found = drives_.find(letter);
  if (found == drives_.end()) return std::nullopt;
  return DosDirectoryText(letter, found->second.current);
}

std::optional<std::string> Drives::HostWorkingDirectory() const {
  // With nullopt the caller has no directory to move the process to, which keeps a start outside
  // the drives undisturbed.
  if (!working_directory_known_) return std::nullopt;
  auto found = drives_.find(current_);
  if (found == drives_.end()) return std::nullopt;
  return JoinHostPath(found->second.host_root, found->second.current);
}

}  // namespace kestrano
