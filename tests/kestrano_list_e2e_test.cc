// kestrano-list run in real directories: the list it writes, the backup
// list it keeps, and the old list left untouched by every failure.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/board_files.h"
#include "support/demo_board.h"
#include "support/strace_run.h"
#include "support/temp_board.h"
#include "support/unprivileged.h"

namespace kestrano {
namespace {

#define SKIP_WITHOUT_LIST() \
  if (KestranoListBinary().empty()) GTEST_SKIP() << "built without kestrano-list"

// 2026-12-25 12:00 UTC.
constexpr time_t kChristmas = 1798200000;

void SetDate(const std::string& path, time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

const std::string kLongName(80, 'N');  // as long as an 80-column line

// An area directory with names of every kind, its old list and backup
// list, and a description file in lower case with both kinds of line end.
class ListTest : public ::testing::Test {
 protected:
  ListTest() : area_(dir_.MakeDirectory("AREA")) {}

  void FillArea() {
    File("ALPHA.TXT", std::string(1000, 'a'));
    File("beta.zip", "bbbbb");
    File("Gamma Two.ZIP", "gg");
    File("R&D.TXT", "");
    File("zeta.txt", std::string(1234567, 'z'));
    File("\x82TUDE.ZIP", "e");
    File(kLongName, "n");
    File(".hidden", "h");
    dir_.MakeDirectory("AREA/SUBDIR");
    symlink("ALPHA.TXT", (area_ + "/inside.lnk").c_str());
    dir_.Write("elsewhere/OUT.TXT", "out");
    symlink("../elsewhere/OUT.TXT", (area_ + "/outside.lnk").c_str());
    symlink("GONE.TXT", (area_ + "/dangling.lnk").c_str());
    File("files.bbs",
         "ALPHA.TXT  The first file,\r\n"
         "           | in lines that fit\n"
         "  and keep their breaks\r\n"
         "BETA.ZIP   A description long enough that it has to be wrapped, since it is "
         "far wider than its column,\r\n"
         "      is filled as one paragraph\n"
         "|with its continuations\r\n"
         "MISSING.ZIP  For a file that is not there\n"
         "r&d.txt\tResearch & development\r\n");
    File("FILES.LST", "the old list\r\n");
    File("FILES.BK$", "the older list\r\n");
  }

  void File(const std::string& name, const std::string& bytes) {
    std::string path = dir_.Write("AREA/" + name, bytes);
    SetDate(path, kChristmas);
  }

  RunResult List(const std::vector<std::string>& args, RunOptions options = {}) {
    options.working_directory = area_;
    options.set["TZ"] = "UTC";
    for (const char* name : {"KESTRANO_AREA", "KESTRANO_AREA_NAME"})
      if (!options.set.count(name)) options.unset.push_back(name);
    return RunProgram(KestranoListBinary(), args, options);
  }

  // The names in the area that the program made and left behind.
  std::vector<std::string> LeftOver() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(area_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(".kestrano-list", 0) == 0) names.push_back(name);
    }
    return names;
  }

  TempDir dir_;
  std::string area_;
};

TEST_F(ListTest, ListsTheFilesWithTheirDescriptionsSortedCaseBlind) {
  SKIP_WITHOUT_LIST();
  FillArea();
  RunOptions options;
  options.set["KESTRANO_AREA"] = "7";
  options.set["KESTRANO_AREA_NAME"] = "New & Noteworthy";
  RunResult result = List({"FILES.LST"}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string line = "\r\n";
  const std::string expected =
      "File area 7: New & Noteworthy\r\n" + std::string(79, '=') + line +
      "ALPHA.TXT         1,000  2026-12-25  The first file,\r\n"
      "                                     in lines that fit\r\n"
      "                                     and keep their breaks\r\n"
      "beta.zip              5  2026-12-25  A description long enough that it has to\r\n"
      "                                     be wrapped, since it is far wider than its\r\n"
      "                                     column, is filled as one paragraph with\r\n"
      "                                     its continuations\r\n"
      "Gamma Two.ZIP         2  2026-12-25\r\n"
      "inside.lnk        1,000  2026-12-25\r\n" +
      kLongName + line +
      "                      1  2026-12-25\r\n"
      "R&D.TXT               0  2026-12-25  Research & development\r\n"
      "zeta.txt      1,234,567  2026-12-25\r\n"
      "\x82TUDE.ZIP             1  2026-12-25\r\n" +
      std::string(79, '-') + line + "8 files, 1,236,576 bytes\r\n";
  EXPECT_EQ(dir_.Read("AREA/FILES.LST"), expected);
  EXPECT_EQ(result.err,
            "kestrano-list: " + area_ +
                ": 1 description in files.bbs for a file that is not there, left out\n");
  // The old list became the backup list, in place of the older one.
  EXPECT_EQ(dir_.Read("AREA/FILES.BK$"), "the old list\r\n");
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
}

TEST_F(ListTest, DateFormatsBareListAndNoHeaderOutsideARun) {
  SKIP_WITHOUT_LIST();
  File("B.ZIP", "bb");
  File("a.zip", "a");
  SetDate(area_ + "/a.zip", kChristmas - 365 * 86400);  // 2025-12-25
  struct Case {
    std::vector<std::string> args;
    std::string list;
  } cases[] = {
      {{"--date-format", "MM-DD-YY", "L.TXT"},
       "a.zip        1  12-25-25\r\nB.ZIP        2  12-25-26\r\n"},
      {{"--date-format=DD.MM.YY", "L.TXT"},
       "a.zip        1  25.12.25\r\nB.ZIP        2  25.12.26\r\n"},
      {{"--date-format=iso", "L.TXT"},
       "a.zip        1  2025-12-25\r\nB.ZIP        2  2026-12-25\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    RunResult result = List(c.args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Without KESTRANO_AREA and KESTRANO_AREA_NAME there is no header.
    EXPECT_EQ(dir_.Read("AREA/L.TXT"),
              c.list + std::string(79, '-') + "\r\n2 files, 3 bytes\r\n");
  }
  RunResult bare = List({"--bare", "--no-backup", "L.TXT"});
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(dir_.Read("AREA/L.TXT"), "a.zip\r\nB.ZIP\r\n");
  // An empty directory: a list that says so.
  TempDir empty;
  RunResult none = RunProgram(KestranoListBinary(), {"FILES.LST"},
                              {.working_directory = empty.path(), .unset = {"KESTRANO_AREA",
                                                                            "KESTRANO_AREA_NAME"}});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(empty.Read("FILES.LST"), std::string(79, '-') + "\r\n0 files, 0 bytes\r\n");
}

TEST_F(ListTest, TheOldListBecomesTheBackupListInTheSpellingTheDirectoryHas) {
  SKIP_WITHOUT_LIST();
  File("A.ZIP", "a");
  File("files.lst", "the old list\r\n");
  File("files.bk$", "the older list\r\n");
  // The names as kestrano's database has them, found case-blind.
  RunResult result = List({"FILES.LST"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir_.Read("AREA/files.bk$"), "the old list\r\n");
  EXPECT_EQ(dir_.Read("AREA/files.lst").rfind("A.ZIP ", 0), 0u);
  EXPECT_FALSE(dir_.Exists("AREA/FILES.LST"));
  EXPECT_FALSE(dir_.Exists("AREA/FILES.BK$"));
  // The list keeps the old list's permissions.
  chmod((area_ + "/files.lst").c_str(), 0640);
  result = List({"--no-backup", "files.lst"});
  EXPECT_EQ(result.status, 0) << result.err;
  struct stat status;
  ASSERT_EQ(stat((area_ + "/files.lst").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // --no-backup leaves the backup list alone.
  EXPECT_EQ(dir_.Read("AREA/files.bk$"), "the old list\r\n");
  // No old list: no backup list is made, an older one stays.
  ASSERT_EQ(unlink((area_ + "/files.lst").c_str()), 0);
  result = List({"NEW.LST"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir_.Read("AREA/files.bk$"), "the old list\r\n");
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
}

// Every way the list can fail to be made leaves the old list as it was
// and none of the program's files behind, says which directory and why,
// and ends with status 1.
TEST_F(ListTest, AFailedWriteLeavesTheOldListUntouched) {
  SKIP_WITHOUT_LIST();
  File("A.ZIP", "a");
  const std::string old_list = "the old list\r\n";
  const std::string old_backup = "the older list\r\n";
  struct Case {
    const char* what;
    std::string inject;  // strace's fault or signal at the list's write
    bool read_only = false;
    const char* reason;
  } cases[] = {
      {"full disk", "write:error=ENOSPC:when=1", false, "No space left on device"},
      {"SIGTERM during the write", "write:signal=SIGTERM:when=1", false, nullptr},
      {"read-only directory", "", true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File("FILES.LST", old_list);
    File("FILES.BK$", old_backup);
    RunResult result;
    if (!c.inject.empty()) {
      if (std::string why = StraceUnusable(); !why.empty()) {
        ADD_FAILURE() << why;
        continue;
      }
      RunOptions options;
      options.working_directory = area_;
      result = RunTraced(KestranoListBinary(), {"FILES.LST"}, {.calls = "write", .inject = c.inject},
                         options)
                   .result;
    } else {
      if (std::string why = UnprivilegedUserUnavailable(); !why.empty()) {
        ADD_FAILURE() << why;
        continue;
      }
      OpenToOthers(dir_.path());
      chmod(area_.c_str(), 0555);
      RunOptions options;
      options.unprivileged = true;
      result = List({"FILES.LST"}, options);
      chmod(area_.c_str(), 0755);
    }
    if (c.reason == nullptr) {
      EXPECT_TRUE(result.signalled) << result.status << result.err;
      EXPECT_EQ(result.status, 128 + SIGTERM);
      EXPECT_EQ(result.err, "kestrano-list: FILES.LST not made in " + area_ +
                                ": ended by SIGTERM; the old list is kept\n");
    } else {
      EXPECT_EQ(result.status, 1) << result.err;
      EXPECT_EQ(result.err, "kestrano-list: FILES.LST not made in " + area_ +
                                ": cannot write the new list: " + c.reason +
                                "; the old list is kept\n");
    }
    EXPECT_EQ(dir_.Read("AREA/FILES.LST"), old_list);
    EXPECT_EQ(dir_.Read("AREA/FILES.BK$"), old_backup);
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  }
  // A list name that is a directory: nothing is written.
  dir_.MakeDirectory("AREA/DIR.LST");
  RunResult result = List({"dir.lst"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kestrano-list: dir.lst not made in " + area_ +
                            ": DIR.LST is there and is no file (a directory, a device, or a "
                            "link that leads out of the directory)\n");
  EXPECT_TRUE(std::filesystem::is_directory(area_ + "/DIR.LST"));
  EXPECT_EQ(dir_.Read("AREA/FILES.BK$"), old_backup);
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  // A name the file system cannot hold: the list written is taken away.
  const std::string too_long(300, 'L');
  result = List({too_long});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kestrano-list: " + too_long + " not made in " + area_ +
                            ": cannot put the new list in place as " + too_long +
                            ": File name too long; the old list is kept\n");
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
}

TEST_F(ListTest, OneDirectoryReadAndOneWriteOfTheList) {
  SKIP_WITHOUT_LIST();
  if (std::string why = StraceUnusable(); !why.empty()) GTEST_SKIP() << why;
  for (int i = 0; i < 2000; ++i) File("F" + std::to_string(i) + ".ZIP", "");
  File("FILES.BBS", "F1.ZIP  one\r\n");
  File("FILES.LST", "old\r\n");
  RunOptions options;
  options.working_directory = area_;
  TracedRun run = RunTraced(KestranoListBinary(), {"FILES.LST"},
                            {.calls = "openat,getdents64,write,rename,link,unlink"}, options);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  auto count = [&](const std::string& what) { return CountOf(run.trace, what); };
  EXPECT_EQ(count("openat(AT_FDCWD, \".\""), 1u) << run.trace;
  EXPECT_EQ(count("openat(AT_FDCWD, \"FILES.BBS\""), 1u) << run.trace;
  EXPECT_EQ(count("write("), 1u) << run.trace;
  // The old list keeps a second name until the new one is in place.
  EXPECT_EQ(count("link(\"FILES.LST\", \".kestrano-list-"), 1u) << run.trace;
  EXPECT_EQ(count("rename("), 2u) << run.trace;
  EXPECT_EQ(count("unlink("), 0u) << run.trace;
}

TEST_F(ListTest, WrongArgumentsHelpAndVersion) {
  SKIP_WITHOUT_LIST();
  const std::vector<std::string> wrong[] = {
      {},
      {"A.LST", "B.LST"},
      {"--quiet", "A.LST"},
      {"--date-format", "YY/MM/DD", "A.LST"},
      {"--date-format"},
      {"../A.LST"},
      {"SUB/A.LST"},
  };
  for (const std::vector<std::string>& args : wrong) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    RunResult result = List(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("kestrano-list: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("usage: kestrano-list"), std::string::npos);
  }
  EXPECT_EQ(std::filesystem::directory_iterator(area_), std::filesystem::directory_iterator());
  RunResult help = List({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: kestrano-list", 0), 0u);
  RunResult version = List({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kestrano-list " KESTRANO_VERSION "\n");
  // A name that starts with '-' comes as kestrano hands it over.
  RunResult dash = List({"./-X.LST"});
  EXPECT_EQ(dash.status, 0) << dash.err;
  EXPECT_TRUE(dir_.Exists("AREA/-X.LST"));
}

// How FILES.BBS is read, case by case: the lines of A.ZIP and B.ZIP in the
// list (the date column and what comes before it left out).
TEST_F(ListTest, DescriptionFileCases) {
  SKIP_WITHOUT_LIST();
  File("A.ZIP", "a");
  File("B.ZIP", "b");
  const std::string indent(12 + 1 + 1 + 2 + 10 + 2, ' ');  // the description column
  struct Case {
    const char* what;
    std::string bytes;
    std::string descriptions;  // A's and B's, as the list has them
  } cases[] = {
      {"a Ctrl-Z ends the file", "A.ZIP one\r\n\x1a" "B.ZIP two\r\n", "  one\r\n|\r\n"},
      {"an empty line ends a description", "A.ZIP one\r\n\r\n  orphan\r\nB.ZIP two\n",
       "  one\r\n|  two\r\n"},
      {"a CR alone ends a line", "A.ZIP one\r  more\rB.ZIP two\r",
       "  one\r\n" + indent + "more\r\n|  two\r\n"},
      {"tabs are blanks", "A.ZIP\tone\ttwo\t\r\n", "  one two\r\n|\r\n"},
      {"the first description of a name counts", "a.zip first\r\nA.ZIP second\r\n",
       "  first\r\n|\r\n"},
      {"a bar without a blank", "A.ZIP one\r\n|two\r\n|\r\n", "  one\r\n" + indent + "two\r\n|\r\n"},
      {"control bytes are '?'", "A.ZIP a\x1b[31mb\x7f\r\n", "  a?[31mb?\r\n|\r\n"},
      {"a name alone, then its continuation", "A.ZIP\r\n  later\r\nB.ZIP   \r\n",
       "  later\r\n|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File("FILES.BBS", c.bytes);
    RunResult result = List({"--no-backup", "L.TXT"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string list = dir_.Read("AREA/L.TXT");
    // Each file's entry from the end of its date on, the two joined by |.
    std::string seen;
    for (const char* name : {"A.ZIP", "B.ZIP"}) {
      size_t at = list.find(std::string(name) + " ");
      ASSERT_NE(at, std::string::npos) << list;
      size_t from = list.find("2026-12-25", at) + 10;
      size_t to = list.find(name[0] == 'A' ? "B.ZIP" : "-----", from);
      if (!seen.empty()) seen += "|";
      seen += list.substr(from, to - from);
    }
    EXPECT_EQ(seen, c.descriptions) << list;
  }
}

// The renames that put the list in place, each made to fail in turn under
// strace, with links (the old list keeps a second name) and without (as on
// a FAT disk, where the old list steps aside first): a failure at any step
// puts everything back as it was.
TEST_F(ListTest, EveryStepOfPuttingTheListInPlaceIsUndoneOnFailure) {
  SKIP_WITHOUT_LIST();
  if (std::string why = StraceUnusable(); !why.empty()) GTEST_SKIP() << why;
  File("A.ZIP", "a");
  const std::string old_list = "the old list\r\n";
  const std::string old_backup = "the older list\r\n";
  const char* no_links = "link:error=EPERM";
  struct Case {
    std::string inject;
    const char* message;  // nullptr: the list is made
  } cases[] = {
      {no_links, nullptr},
      {std::string(no_links) + ";rename:error=EACCES:when=1",
       "cannot keep the old list as FILES.BK$: Permission denied"},
      {std::string(no_links) + ";rename:error=EACCES:when=2",
       "cannot put the new list in place as FILES.LST: Permission denied"},
      {std::string(no_links) + ";rename:error=EACCES:when=3",
       "cannot keep the old list as FILES.BK$: Permission denied"},
      {"rename:error=EACCES:when=1",
       "cannot put the new list in place as FILES.LST: Permission denied"},
      {"rename:error=EACCES:when=2", "cannot keep the old list as FILES.BK$: Permission denied"},
      {"link:error=EACCES", "cannot keep the old list as FILES.BK$: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inject);
    File("FILES.LST", old_list);
    File("FILES.BK$", old_backup);
    RunOptions options;
    options.working_directory = area_;
    RunResult result =
        RunTraced(KestranoListBinary(), {"FILES.LST"}, {.calls = "link,rename", .inject = c.inject},
                  options)
            .result;
    if (c.message == nullptr) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(dir_.Read("AREA/FILES.LST").rfind("A.ZIP ", 0), 0u);
      EXPECT_EQ(dir_.Read("AREA/FILES.BK$"), old_list);
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "kestrano-list: FILES.LST not made in " + area_ + ": " +
                                c.message + "; the old list is kept\n");
      EXPECT_EQ(dir_.Read("AREA/FILES.LST"), old_list);
      EXPECT_EQ(dir_.Read("AREA/FILES.BK$"), old_backup);
    }
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kestrano
