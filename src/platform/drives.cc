#include "platform/drives.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/printable_text.h"

namespace kestrano {
namespace {

constexpr const char* kDefaultRoot = "/";

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  return true;
}

// `name` inside host directory `directory`; "." stands for the process's
// working directory and gives a relative path.
std::string JoinHost(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  if (directory == "/") return "/" + name;
  return directory + "/" + name;
}

// The names one below the other from `base`, as JoinHost joins them.
std::string HostPath(const std::string& base,
                     const std::vector<std::string>& names) {
  if (names.empty()) return base;
  size_t size = base.size();
  for (const std::string& name : names) size += name.size() + 1;
  std::string path;
  path.reserve(size);
  if (base != ".") path = base;
  for (const std::string& name : names) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
  }
  return path;
}

// Why a map entry cannot be used, or empty when it can.
std::string EntryFault(const std::string& entry) {
  size_t equals = entry.find('=');
  if (equals == std::string::npos) return "no '='";
  if (equals != 1 || !IsLetter(entry[0]))
    return "a single drive letter must come before '='";
  if (equals + 1 == entry.size()) return "no directory after '='";
  if (entry[2] != '/') return "the directory is not an absolute path";
  return "";
}

// A host directory with its symbolic links and '.' and '..' resolved, or
// as given when it cannot be resolved.
std::string RealDirectory(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result = real;
  std::free(real);
  return result;
}

}  // namespace

Drives Drives::FromMap(const char* map, std::vector<std::string>* warnings) {
  Drives drives;
  std::string text = map != nullptr ? map : "";
  bool any_fault = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;

    std::string fault = EntryFault(entry);
    char letter = UpperCase(entry[0]);
    if (fault.empty() && drives.drives_.count(letter) != 0)
      fault = std::string("drive ") + letter + ": is already mapped";
    if (!fault.empty()) {
      any_fault = true;
      if (warnings != nullptr)
        warnings->push_back("KESTRANO_DRIVES entry \"" + PrintableText(entry) +
                            "\" ignored: " + fault);
      continue;
    }
    std::string directory = entry.substr(2);
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (drives.drives_.empty()) drives.first_ = letter;
    drives.drives_[letter] = Drive{directory, {}};
  }
  if (drives.drives_.empty()) {
    if (any_fault && warnings != nullptr)
      warnings->push_back("KESTRANO_DRIVES maps no drive; drive C is /");
    drives.drives_['C'] = Drive{kDefaultRoot, {}};
    drives.first_ = 'C';
  }
  if (drives.drives_.count('C') != 0) drives.first_ = 'C';
  drives.current_ = drives.first_;
  return drives;
}

void Drives::StartAt(const std::string& host_working_directory) {
  for (auto& [letter, drive] : drives_) drive.current.clear();
  current_ = first_;
  working_directory_known_ = false;

  std::string cwd = RealDirectory(host_working_directory);
  if (cwd.empty() || cwd[0] != '/') return;
  const Drive* holder = nullptr;
  size_t held_length = 0;
  for (const auto& [letter, drive] : drives_) {
    std::string root = RealDirectory(drive.host_root);
    if (root.size() > 1 && root.back() == '/') root.pop_back();
    // "/" holds every absolute path; any other root holds itself and what
    // lies below it, never a mere name prefix (/srv/bb does not hold /srv/bbs).
    size_t length = root == "/" ? 0 : root.size();
    bool holds = root == "/" ||
                 (cwd.compare(0, root.size(), root) == 0 &&
                  (cwd.size() == root.size() || cwd[root.size()] == '/'));
    if (!holds || (holder != nullptr && length <= held_length)) continue;
    holder = &drive;
    held_length = length;
    current_ = letter;
  }
  if (holder == nullptr) {
    current_ = first_;
    return;
  }
  Drive& drive = drives_[current_];
  std::string rest = cwd.substr(held_length);
  size_t at = 0;
  while (at < rest.size()) {
    size_t slash = rest.find('/', at);
    if (slash == std::string::npos) slash = rest.size();
    if (slash > at) drive.current.push_back(rest.substr(at, slash - at));
    at = slash + 1;
  }
  working_directory_known_ = true;
}

bool Drives::Exists(char letter) const {
  return drives_.count(UpperCase(letter)) != 0;
}

char Drives::DriveOf(const std::string& dos_path) const {
  if (dos_path.size() >= 2 && dos_path[1] == ':') return UpperCase(dos_path[0]);
  return current_;
}

std::optional<Drives::Walk> Drives::Follow(const std::string& dos_path,
                                           bool from_process,
                                           bool look_up) const {
  if (dos_path.find('\0') != std::string::npos) return std::nullopt;
  Walk walk;
  walk.letter = DriveOf(dos_path);
  auto found = drives_.find(walk.letter);
  if (found == drives_.end()) return std::nullopt;
  const Drive& drive = found->second;
  size_t at = dos_path.size() >= 2 && dos_path[1] == ':' ? 2 : 0;

  walk.base = drive.host_root;
  if (at < dos_path.size() && IsSeparator(dos_path[at])) {
    // From the drive's root.
  } else if (from_process && !working_directory_known_ &&
             walk.letter == current_) {
    walk.base = ".";
  } else {
    walk.names = drive.current;
  }

  // Below a name that is not there nothing can be found, so the names
  // after it are not looked up (a long path of missing names stays cheap).
  size_t missing_from = std::string::npos;  // index of the first missing name
  while (at < dos_path.size()) {
    size_t end = at;
    while (end < dos_path.size() && !IsSeparator(dos_path[end])) ++end;
    std::string name = dos_path.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!walk.names.empty()) walk.names.pop_back();
      if (walk.names.size() <= missing_from) missing_from = std::string::npos;
      continue;
    }
    std::optional<std::string> host_name;
    if (look_up && missing_from == std::string::npos) {
      host_name = FindName(walk.Host(), name);
      if (!host_name) missing_from = walk.names.size();
    }
    walk.names.push_back(host_name ? *host_name : name);
  }
  return walk;
}

std::string Drives::Walk::Host() const { return HostPath(base, names); }

std::optional<std::string> Drives::Resolve(const std::string& dos_path) const {
  std::optional<Walk> walk = Follow(dos_path, /*from_process=*/true,
                                    /*look_up=*/true);
  if (!walk) return std::nullopt;
  return walk->Host();
}

std::optional<std::string> Drives::ResolveAsWritten(
    const std::string& dos_path) const {
  std::optional<Walk> walk = Follow(dos_path, /*from_process=*/true,
                                    /*look_up=*/false);
  if (!walk) return std::nullopt;
  return walk->Host();
}

std::optional<std::string> Drives::FindName(const std::string& host_directory,
                                            const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  struct stat status;
  if (lstat(JoinHost(host_directory, name).c_str(), &status) == 0) return name;
  if (name.size() > NAME_MAX) return std::nullopt;  // no entry can match

  DIR* directory = opendir(host_directory.c_str());
  if (directory == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const struct dirent* entry = readdir(directory)) {
    std::string candidate = entry->d_name;
    // std::string compares bytes as unsigned, so this is byte order.
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best))
      best = candidate;
  }
  closedir(directory);
  return best;
}

bool Drives::ChangeDrive(char letter) {
  letter = UpperCase(letter);
  if (!Exists(letter)) return false;
  current_ = letter;
  working_directory_known_ = true;
  return true;
}

int Drives::CheckDirectory(const std::string& host_directory) {
  struct stat status;
  if (stat(host_directory.c_str(), &status) != 0) return errno;
  if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  if (access(host_directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

bool Drives::ChangeDirectory(const std::string& dos_path) {
  return ChangeDirectory(dos_path, CheckDirectory);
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
  int error = enter(host);
  if (error == ENOENT) {
    std::optional<Walk> found =
        Follow(dos_path, /*from_process=*/false, /*look_up=*/true);
    std::string found_host = found->Host();
    if (found_host != host) {
      error = enter(found_host);
      walk = std::move(found);
    }
  }
  if (error != 0) return false;
  drives_[walk->letter].current = std::move(walk->names);
  working_directory_known_ = true;
  return true;
}

std::string Drives::CurrentDirectoryText() const {
  return DirectoryText(current_).value_or(std::string(1, current_) + ":\\");
}

std::optional<std::string> Drives::DirectoryText(char letter) const {
  letter = UpperCase(letter);
  auto found = drives_.find(letter);
  if (found == drives_.end()) return std::nullopt;
  std::string text = std::string(1, letter) + ":\\";
  const std::vector<std::string>& names = found->second.current;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += '\\';
    text += names[i];
  }
  return text;
}

std::optional<std::string> Drives::HostWorkingDirectory() const {
  if (!working_directory_known_) return std::nullopt;
  auto found = drives_.find(current_);
  if (found == drives_.end()) return std::nullopt;
  return HostPath(found->second.host_root, found->second.current);
}

}  // namespace kestrano
