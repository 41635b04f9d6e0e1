// The lines the program carries out itself, over a file system in memory:
// what they change, and the words they fail or report with.  No host is
// touched, so the same cases hold on every system.
#include "dos/builtin_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_line.h"
#include "dos/drives.h"
#include "platform/host_files.h"
#include "support/memory_host_files.h"

namespace kestrano {
namespace {

// The file system in memory, with a count of the looks at each path.
class LookCountingHostFiles : public MemoryHostFiles {
 public:
  std::map<std::string, int> looks;
  int listings = 0;

  HostKind KindOf(const std::string& path) override {
    ++looks[path];
    return MemoryHostFiles::KindOf(path);
  }
  bool ForEachName(const std::string& directory,
                   const std::function<void(std::string_view)>& visit) override {
    ++listings;
    return MemoryHostFiles::ForEachName(directory, visit);
  }
};

class BuiltinLinesTest : public ::testing::Test {
 protected:
  BuiltinLinesTest() {
    host_.directories = {"/", "/c", "/c/BBS", "/c/BBS/FILES", "/d"};
    host_.files = {{"/c/BBS/NOTES.TXT", ""}, {"/c/BBS/FILES/files.bk$", ""}};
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

  LookCountingHostFiles host_;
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

TEST_F(BuiltinLinesTest, DeleteLooksAtABareNameOnceAndListsTheDirectoryOnce) {
  // Missing as written, there in another case, missing in every case: one
  // look at the name as written, and one listing of the directory to find
  // it in another case.
  Run("CD \\BBS\\FILES");
  host_.looks.clear();
  host_.listings = 0;
  Run("DEL FILES.BK$");
  EXPECT_EQ(host_.files.count("/c/BBS/FILES/files.bk$"), 0u);
  EXPECT_EQ(host_.looks["FILES.BK$"], 1);
  EXPECT_EQ(host_.listings, 1);
  host_.looks.clear();
  host_.listings = 0;
  Run("DEL FILES.BK$");
  EXPECT_EQ(reports_, (std::vector<std::string>{"FILES.BK$: not found, nothing to delete"}));
  EXPECT_EQ(host_.looks["FILES.BK$"], 1);
  EXPECT_EQ(host_.listings, 1);
}

}  // namespace
}  // namespace kestrano
