// The lines the program carries out itself, carried out for real: drive
// changes, CD and DEL through Platform::RunCommand, with the program's
// own interpreter, on a small directory tree made at start and put back
// after every input.  Lines the shell would get are never handed over, so
// nothing but these lines runs.  The input is the lines, separated by NUL
// bytes.
//
// Checks: nothing is created; DEL removes at most one entry per line, never
// a directory, and only one whose name matches the last name of the line
// (case-blind), never one for a line whose last name is "." or ".."; a failed change moves nothing; after each line the process
// works in the current drive's current directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "dos/dos_line.h"
#include "dos/dos_path.h"
#include "fuzz/fuzz_support.h"
#include "host/common/sh_command.h"
#include "platform/platform.h"

namespace kestrano {
namespace {

std::string tree;  // the tree's host directory

// Every entry below `directory`: relative path -> 'd', 'f' or 'l'.
void Scan(const std::string& directory, const std::string& prefix,
          std::map<std::string, char>* entries) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = directory + "/" + name;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) continue;
    char kind = S_ISDIR(status.st_mode) ? 'd' : S_ISLNK(status.st_mode) ? 'l' : 'f';
    (*entries)[prefix + name] = kind;
    if (kind == 'd') Scan(path, prefix + name + "/", entries);
  }
  closedir(dir);
}

std::map<std::string, char> Snapshot() {
  std::map<std::string, char> entries;
  Scan(tree, "", &entries);
  return entries;
}

const char* const kDirectories[] = {"c", "c/BBS", "c/BBS/MWORK", "c/bbs", "c/Files",
                                    "c/Files/Sub", "c/FILES.BK$", "d", "d/AREA1",
                                    "outside"};
const char* const kFiles[] = {"c/BBS/MWORK/FAREA.DAT", "c/BBS/FILES.BK$",
                              "c/bbs/files.bk$", "c/Files/Sub/x.txt",
                              "d/AREA1/FILES.BK$", "outside/keep.txt"};
const char* const kLinks[][2] = {{"c/LOOP", "LOOP"},
                                 {"c/DANGLE", "missing"},
                                 {"c/OUT", "../outside"},
                                 {"c/BBS/LINK.BK$", "FILES.BK$"}};

// Makes whatever of the tree is missing.
void Restore() {
  for (const char* directory : kDirectories)
    mkdir((tree + "/" + directory).c_str(), 0755);
  for (const char* file : kFiles) {
    int fd = open((tree + "/" + file).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
  }
  for (const auto& link : kLinks) (void)!symlink(link[1], (tree + "/" + link[0]).c_str());
}

void MakeTree() {
  tree = MakeTempTree("kestrano-fuzz-commands");
  Restore();
  // What the interpreter reports goes to standard error, and CD alone
  // prints: both go nowhere here.
  int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
  // DEL is the program's own only without COMSPEC.
  unsetenv("COMSPEC");
  setenv("KESTRANO_DRIVES", ("C=" + tree + "/c;D=" + tree + "/d").c_str(), 1);
}

// The last name of a DOS or host path, separators and "." names at its
// end passed over.
std::string LastName(const std::string& path) {
  std::string last;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of("\\/:", at);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(at, end - at);
    if (!name.empty() && name != ".") last = name;
    at = end + 1;
  }
  return last;
}

std::string WorkingDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// The current directory in DOS form, as CD alone shows it.
std::string CurrentDirectory(Platform& platform) {
  CommandOutcome outcome;
  std::string error;
  platform.RunCommand({"CD"}, &outcome, &error);
  return outcome.shown;
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  // The lines move the process: each input starts and ends where the
  // fuzzer was started.
  RememberStart();
  if (tree.empty()) MakeTree();
  const std::map<std::string, char> before = Snapshot();
  Check(chdir((tree + "/c/BBS").c_str()) == 0, "chdir");

  char name[] = "kestrano";
  char* argv[] = {name, nullptr};
  // Reports of what went wrong go to standard error; keep them out of the
  // fuzzer's own output for the time of the lines (a finding puts it back).
  QuietStandardError();
  {
    std::unique_ptr<Platform> made = MakePlatform(1, argv);
    Platform& platform = *made;
    // The drives are the tree's and no others, or nothing is run at all.
    Check(platform.HostPath("C:\\") == tree + "/c" &&
              platform.HostPath("D:\\") == tree + "/d" &&
              !platform.HostPath("E:\\"),
          "the drive map is not the tree's");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    for (size_t at = 0; at <= input.size() && lines < 16; ++lines) {
      size_t end = input.find('\0', at);
      if (end == std::string_view::npos) end = input.size();
      std::string line(input.substr(at, end - at));
      at = end + 1;
      ParsedLine parsed = ParseLine(line);
      if (parsed.action == LineAction::kCommand) continue;  // the shell's
      if (parsed.action == LineAction::kDelete) {
        // Never let a DEL reach outside the tree, whatever it names.
        std::optional<std::string> target = platform.HostPath(parsed.argument);
        if (target) {
          Check((*target)[0] == '/' && target->compare(0, tree.size() + 1, tree + "/") == 0,
                "DEL would reach outside its drives");
        }
      }
      std::map<std::string, char> until_now = Snapshot();
      std::string directory = WorkingDirectory();
      std::string text = CurrentDirectory(platform);
      std::string error;
      CommandOutcome outcome;
      bool done = platform.RunCommand({line}, &outcome, &error);
      std::map<std::string, char> now = Snapshot();
      // Only DEL changes the tree, by one name at most.
      size_t removed = 0;
      for (const auto& [path, kind] : until_now) {
        if (now.count(path) != 0) continue;
        Check(parsed.action == LineAction::kDelete, "a line other than DEL removed a file");
        Check(kind != 'd', "DEL removed a directory");
        Check(SameIgnoringAsciiCase(LastName(path), LastName(parsed.argument)),
              "DEL removed a file of another name");
        ++removed;
      }
      Check(removed <= 1, "DEL removed more than one file");
      if (parsed.action == LineAction::kDelete) {
        std::string_view last = LastDosName(parsed.argument);
        Check(removed == 0 || (last != "." && last != ".."),
              "DEL removed an entry for a path ending in . or ..");
      }
      for (const auto& entry : now)
        Check(until_now.count(entry.first) != 0, "a line created a file");
      if (!done) {
        Check(WorkingDirectory() == directory, "a failed change moved the process");
        Check(CurrentDirectory(platform) == text,
              "a failed change moved the current directory");
      }
      if (std::optional<std::string> host = platform.HostPath(CurrentDirectory(platform))) {
        struct stat named, here;
        Check(stat(host->c_str(), &named) == 0 && stat(".", &here) == 0 &&
                  named.st_dev == here.st_dev && named.st_ino == here.st_ino,
              "the process is not in the current directory");
      }
    }
  }
  LoudStandardError();
  Restore();
  Check(Snapshot() == before, "the tree could not be put back");
  BackToStart();
  return 0;
}
