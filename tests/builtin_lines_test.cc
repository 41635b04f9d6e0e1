// The lines the program carries out itself, over a file system in memory:
// what they change, and the words they fail or report with.  No host is
// touched, so the same cases hold on every system.
#include "dos/builtin_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_line.h"
#include "dos/drives.h"
#include "platform/host_files.h"

namespace kestrano {
namespace {

// Directories and files by absolute host path; the working directory
// moves with Enter.
class MemoryHostFiles : public HostFiles {
 public:
  std::set<std::string> directories;
  std::set<std::string> files;
  std::string cwd = "/";

  HostKind KindOf(const std::string& path) override {
    std::string at = Absolute(path);
    if (directories.count(at) != 0) return HostKind::kDirectory;
    if (files.count(at) != 0) return HostKind::kFile;
    return HostKind::kMissing;
  }
  bool ForEachName(const std::string& directory,
                   const std::function<void(std::string_view)>& visit) override {
    std::string at = Absolute(directory);
    if (directories.count(at) == 0) return false;
    std::string prefix = at == "/" ? "/" : at + "/";
    for (const std::set<std::string>* names : {&directories, &files})
      for (const std::string& path : *names)
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
          visit(std::string_view(path).substr(prefix.size()));
    return true;
  }
  size_t LongestName() const override { return 255; }
  std::error_code CheckEnter(const std::string& directory) override {
    switch (KindOf(directory)) {
      case HostKind::kDirectory:
        return {};
      case HostKind::kMissing:
        return std::make_error_code(std::errc::no_such_file_or_directory);
      default:
        return std::make_error_code(std::errc::not_a_directory);
    }
  }
  std::error_code Enter(const std::string& directory) override {
    if (std::error_code error = CheckEnter(directory)) return error;
    cwd = Absolute(directory);
    return {};
  }
  // The lines read no file.
  std::unique_ptr<ReadOnlyFile> OpenReadOnly(const std::string&, std::string* error) override {
    *error = "no such file";
    return nullptr;
  }
  bool IsDirectory(const std::string& path) override {
    return directories.count(Absolute(path)) != 0;
  }
  std::error_code Delete(const std::string& path) override {
    if (files.erase(Absolute(path)) == 0)
      return std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
  }
  std::optional<std::string> Canonical(const std::string& path) override {
    return Absolute(path);
  }
  std::optional<std::string> WorkingDirectory() override { return cwd; }

 private:
  std::string Absolute(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    if (path.empty() || path == ".") return cwd;
    return (cwd == "/" ? "" : cwd) + "/" + path;
  }
};

class BuiltinLinesTest : public ::testing::Test {
 protected:
  BuiltinLinesTest() {
    host_.directories = {"/", "/c", "/c/BBS", "/c/BBS/FILES", "/d"};
    host_.files = {"/c/BBS/NOTES.TXT", "/c/BBS/FILES/files.bk$"};
    host_.cwd = "/c";
  }

  // Carries out `line` as the platform does; the error, or "" for none.
  std::string Run(const std::string& line) {
    ParsedLine parsed = ParseLine(line);
    std::string error;
    outcome_ = CommandOutcome{};
    if (parsed.action == LineAction::kDelete) {
      lines_.Delete(parsed.argument,
                    [&](const std::string& text) { reports_.push_back(text); });
      return "";
    }
    EXPECT_TRUE(IsBuiltinLine(parsed.action)) << line;
    if (!lines_.Run(parsed, &outcome_, &error)) return error;
    return "";
  }

  MemoryHostFiles host_;
  Drives drives_ = Drives::AtStart(host_, "C=/c;D=/d", nullptr);
  std::vector<std::string> entered_;
  BuiltinLines lines_{drives_, host_,
                      [this](const std::string& dir) { entered_.push_back(dir); }};
  CommandOutcome outcome_;
  std::vector<std::string> reports_;
};

TEST_F(BuiltinLinesTest, ChangesAndTheirFailures) {
  struct Case {
    const char* line;
    const char* error;      // "" for none
    const char* directory;  // the current directory afterwards
  } cases[] = {
      {"CD \\bbs\\files", "", "C:\\BBS\\FILES"},  // found case-blind
      {"CD ..", "", "C:\\BBS"},
      {"CD \\NOPE", "no such directory: \\NOPE (/c/NOPE)", "C:\\BBS"},
      {"CD NOTES.TXT", "not a directory: NOTES.TXT (/c/BBS/NOTES.TXT)", "C:\\BBS"},
      {"CD E:\\X", "no such drive: E:", "C:\\BBS"},
      {"e:", "no such drive: e:", "C:\\BBS"},
      {"D:", "", "D:\\"},
      {"C:", "", "C:\\BBS"},  // each drive keeps its directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line), c.error);
    EXPECT_EQ(drives_.CurrentDirectoryText(), c.directory);
  }
  // The process went where the current drive's directory is, and no
  // further: a failed change left it where it was.
  EXPECT_EQ(entered_, (std::vector<std::string>{"/c/BBS/FILES", "/c/BBS", "/d",
                                                "/c/BBS"}));
  EXPECT_EQ(host_.cwd, "/c/BBS");
}

TEST_F(BuiltinLinesTest, CdAloneShowsTheDirectoryInDosForm) {
  Run("CD \\BBS\\FILES");
  EXPECT_EQ(Run("CD"), "");
  EXPECT_EQ(outcome_.shown, "C:\\BBS\\FILES");
  EXPECT_EQ(Run("CD D:"), "");
  EXPECT_EQ(outcome_.shown, "D:\\");
  EXPECT_EQ(Run("CD E:"), "no such drive: E:");
}

TEST_F(BuiltinLinesTest, DeleteReportsWhatItCannotDelete) {
  Run("CD \\BBS\\FILES");
  Run("DEL FILES.BK$");  // found case-blind, deleted
  Run("DEL FILES.BK$");
  Run("DEL");
  Run("DEL \\BBS");
  // A path whose last name is "." or ".." names a directory, even where
  // the names before it lead to a file.
  Run("DEL \\BBS\\NOTES.TXT\\.");
  Run("DEL \\BBS\\NOTES.TXT\\x\\..\\");
  EXPECT_EQ(host_.files.count("/c/BBS/FILES/files.bk$"), 0u);
  EXPECT_EQ(host_.files.count("/c/BBS/NOTES.TXT"), 1u);
  EXPECT_EQ(reports_, (std::vector<std::string>{
                          "FILES.BK$: not found, nothing to delete",
                          "DEL: required parameter missing",
                          "\\BBS: a directory, not deleted",
                          "\\BBS\\NOTES.TXT\\.: a directory, not deleted",
                          "\\BBS\\NOTES.TXT\\x\\..\\: a directory, not deleted"}));
}

}  // namespace
}  // namespace kestrano
