// DOS paths and the drive map: Drives::FromMap over any map text, StartAt,
// and a list of drive changes, directory changes and lookups, on a small
// real directory tree made at start (case variants of one name, a link
// loop, a dangling link, a link out of the drive).  The input is segments
// separated by NUL bytes: the map, the working directory to start at, then
// one operation each ('R' resolve, 'C' change directory, 'D' change drive,
// 'E' exists, followed by the path or the letter).  A '%' in the map and
// the working directory stands for the tree.  A map of "%" alone is the
// tree's own map ("C=tree/c;D=tree/d;E=tree/missing"), for which every
// resolved path must stay in its drive; any other map is only run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "dos/drives.h"
#include "fuzz/fuzz_support.h"
#include "platform/host_files.h"

namespace kestrano {
namespace {

std::string tree;  // the tree's host directory

void Make(const std::string& relative) {
  std::string path = tree + "/" + relative;
  if (path.back() == '/') {
    std::string command = "mkdir -p '" + path + "'";
    Check(std::system(command.c_str()) == 0, "mkdir");
  } else {
    std::ofstream(path) << "x";
  }
}

void MakeTree() {
  tree = MakeTempTree("kestrano-fuzz-drives");
  for (const char* entry :
       {"c/BBS/MWORK/", "c/bbs/", "c/Bbs/files/", "c/Files/Sub/",
        "c/BBS/MWORK/FAREA.DAT", "c/BBS/FILES.BK$", "c/bbs/files.bk$",
        "d/AREA1/", "d/Area2/", "d/Area2/list.txt", "outside/"})
    Make(entry);
  Check(symlink("LOOP", (tree + "/c/LOOP").c_str()) == 0, "symlink");
  Check(symlink("missing", (tree + "/c/DANGLE").c_str()) == 0, "symlink");
  Check(symlink("../outside", (tree + "/c/OUT").c_str()) == 0, "symlink");
}

std::string Expand(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += tree;
    else out += c;
  }
  return out;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// No name of a host path is "." or "..": those would leave the drive.
bool HasNoDotNames(const std::string& path) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string_view name(path.data() + at, end - at);
    if (name == "." || name == "..") return false;
    at = end + 1;
  }
  return true;
}

bool Under(const std::string& path, const std::string& root) {
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  if (tree.empty()) MakeTree();
  std::vector<std::string_view> segments;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at <= input.size();) {
    size_t end = input.find('\0', at);
    if (end == std::string_view::npos) end = input.size();
    segments.push_back(input.substr(at, end - at));
    at = end + 1;
  }

  bool tree_map = segments[0] == "%";
  std::string map = tree_map ? Expand("C=%/c;D=%/d;e=%/missing")
                             : Expand(segments[0]);
  std::vector<std::string> warnings;
  static std::unique_ptr<HostFiles> host = MakeHostFiles();
  Drives drives = Drives::FromMap(
      *host, segments[0].empty() ? nullptr : map.c_str(), &warnings);
  size_t entries = 1;
  for (char c : map) entries += c == ';';
  // One line for each malformed entry, and perhaps one saying that no
  // drive is left.
  Check(warnings.size() <= entries + 1, "more warnings than map entries");
  if (tree_map) Check(warnings.empty(), "warnings for a good map");
  // StartAt is given what getcwd gives: an absolute path without "." or
  // ".." names; in the tree's map, one of the tree's directories.
  std::string start = segments.size() > 1 ? Expand(segments[1]) : "/";
  if (tree_map && !(start.size() > 0 && start[0] == '/' && HasNoDotNames(start)))
    start = tree + "/c";
  drives.StartAt(start);

  auto check_state = [&] {
    std::string text = drives.CurrentDirectoryText();
    if (drives.Exists(drives.CurrentDrive())) {
      Check(text.size() >= 3 && text[0] == drives.CurrentDrive() &&
                text[1] == ':' && text[2] == '\\',
            "current directory text starts with the drive");
      Check(text.find('/') == std::string::npos, "'/' in a DOS directory");
    }
    if (!tree_map) return;
    if (std::optional<std::string> host = drives.HostWorkingDirectory())
      Check(HasNoDotNames(*host), "'.' or '..' in the working directory");
  };
  auto check_in_drive = [&](const std::string& host) {
    if (!tree_map) return;  // a map of any text may name any host path
    if (host.empty() || host[0] != '/') {
      // Relative to the process's working directory, which is left where
      // it is until the first change.
      Check(!drives.HostWorkingDirectory(), "a relative path after a change");
      Check(host != ".." && host.compare(0, 3, "../") != 0 &&
                host.find("/../") == std::string::npos,
            "a relative path climbs out");
      return;
    }
    Check(HasNoDotNames(host), "'.' or '..' in a resolved path");
    Check(Under(host, tree + "/c") || Under(host, tree + "/d") ||
                Under(host, tree + "/missing"),
            "a resolved path outside its drive");
  };
  check_state();

  for (size_t i = 2; i < segments.size() && i < 64; ++i) {
    std::string_view segment = segments[i];
    if (segment.empty()) continue;
    std::string argument(segment.substr(1));
    char letter = argument.empty() ? '\0' : argument[0];
    switch (segment[0]) {
      case 'R':
        if (std::optional<std::string> host = drives.Resolve(argument))
          check_in_drive(*host);
        break;
      case 'C': {
        std::optional<std::string> host = drives.Resolve(argument);
        // Until the first change a relative path resolves in the process's
        // working directory, while CD starts at the drive's root.
        if (!drives.HostWorkingDirectory()) host.reset();
        std::string before = drives.CurrentDirectoryText();
        char drive_before = drives.CurrentDrive();
        bool changed = drives.ChangeDirectory(argument);
        Check(drives.CurrentDrive() == drive_before, "CD changed the drive");
        if (changed) {
          if (host) {
            Check(IsDirectory(*host), "CD into something not a directory");
            check_in_drive(*host);
          }
          bool names_current = argument.size() < 2 || argument[1] != ':' ||
                               AsciiUpper(argument[0]) == drives.CurrentDrive();
          std::optional<std::string> now = drives.HostWorkingDirectory();
          if (names_current)
            Check(now && IsDirectory(*now), "working directory after CD");
        } else {
          Check(drives.CurrentDirectoryText() == before, "a failed CD moved");
        }
        break;
      }
      case 'D': {
        char before = drives.CurrentDrive();
        bool changed = drives.ChangeDrive(letter);
        if (changed)
          Check(drives.Exists(letter) && drives.CurrentDrive() == AsciiUpper(letter),
                "drive change");
        else
          Check(drives.CurrentDrive() == before, "a failed drive change moved");
        break;
      }
      case 'E':
        Check(drives.Exists(letter) == drives.Exists(AsciiUpper(letter)),
              "drive letters are case-blind");
        break;
      default:
        break;
    }
    check_state();
  }
  return 0;
}
