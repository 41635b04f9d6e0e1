// The drive map, DOS path lookup and the current drive, on real directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "dos/name_lookup.h"
#include "platform/host_files.h"
#include "support/temp_board.h"
#include "support/unprivileged.h"

namespace kestrano {
namespace {

HostFiles& RealHost() {
  static std::unique_ptr<HostFiles> host = MakeHostFiles();
  return *host;
}

// A board with host names in several spellings:
//   bbs/mwork/farea.dat, bbs/MWORK.TXT, BBS.LNK -> bbs
//   bbs/files/Case.txt, bbs/files/CASE.txt, bbs/files/case.TXT
//   bbs/files/EXACT.TXT and bbs/files/exact.txt
//   bbs/files/\xC4.DAT (a byte above 127)
//   cd/DOCS/, cdx/  (drive D is cd; cdx only shares a name prefix)
class DrivesTest : public ::testing::Test {
 protected:
  DrivesTest() {
    for (const char* file : {"bbs/mwork/farea.dat", "bbs/MWORK.TXT", "bbs/files/Case.txt",
                             "bbs/files/CASE.txt", "bbs/files/case.TXT", "bbs/files/EXACT.TXT",
                             "bbs/files/exact.txt", "bbs/files/\xC4.DAT"})
      dir_.Write(file, "x");
    dir_.MakeDirectory("cd/DOCS");
    dir_.MakeDirectory("cdx");
    symlink((dir_.path() + "/bbs").c_str(), (dir_.path() + "/BBS.LNK").c_str());
  }

  std::string Host(const std::string& relative) const {
    return relative.empty() ? dir_.path() : dir_.path() + "/" + relative;
  }

  // Drive C is the temporary directory, D its "cd", started at the root of
  // C (the working directory held by C).
  Drives Board() const {
    std::vector<std::string> warnings;
    Drives drives =
        Drives::FromMap(RealHost(), ("C=" + Host("") + ";d=" + Host("cd")).c_str(), &warnings);
    EXPECT_TRUE(warnings.empty());
    drives.StartAt(Host(""));
    return drives;
  }

  TempDir dir_;
};

TEST(DriveMapTest, DefaultMapTakesUnixPathsAsTheyStand) {
  TempDir dir;
  dir.Write("srv/bbs/FILE", "x");
  Drives drives = Drives::FromMap(RealHost(), nullptr, nullptr);
  drives.StartAt("/");
  EXPECT_EQ(drives.Resolve(dir.path() + "/srv/bbs"), dir.path() + "/srv/bbs");
  EXPECT_EQ(drives.Resolve("C:" + dir.path() + "/srv/bbs/file"),
            dir.path() + "/srv/bbs/FILE");
  EXPECT_EQ(drives.Resolve("C:\\"), "/");
  // A trailing '/' on a mapped directory is not part of its root.
  Drives slashed = Drives::FromMap(RealHost(), ("C=" + dir.path() + "/srv//").c_str(), nullptr);
  EXPECT_EQ(slashed.Resolve("\\BBS\\FILE"), dir.path() + "/srv/bbs/FILE");
}

TEST_F(DrivesTest, ResolvesDosPaths) {
  Drives drives = Board();
  struct Case {
    const char* dos_path;
    std::string host;  // below the temporary directory
  } cases[] = {
      {"C:\\BBS\\MWORK\\FAREA.DAT", "bbs/mwork/farea.dat"},
      {"c:/bbs/MWork\\Farea.Dat", "bbs/mwork/farea.dat"},
      {"\\BBS\\MWORK", "bbs/mwork"},  // the current drive
      {"BBS\\MWORK", "bbs/mwork"},    // its current directory, the root
      {"C:BBS", "bbs"},
      {"C:\\BBS\\MWORK.TXT", "bbs/MWORK.TXT"},  // not the directory mwork
      {"C:\\BBS\\FILES\\CASE.TXT", "bbs/files/CASE.txt"},  // first in byte order
      {"C:\\BBS\\FILES\\exact.txt", "bbs/files/exact.txt"},  // as written first
      {"C:\\BBS\\FILES\\EXACT.TXT", "bbs/files/EXACT.TXT"},
      {"C:\\BBS\\FILES\\\xE4.DAT", "bbs/files/\xE4.DAT"},  // bytes above 127 keep their case
      {"C:\\BBS\\NOPE\\FAREA.DAT", "bbs/NOPE/FAREA.DAT"},  // missing: as written
      {"C:\\BBS\\.\\MWORK\\..\\FILES", "bbs/files"},
      {"C:\\..\\..\\BBS", "bbs"},  // never above the root
      {"C:\\BBS\\NOPE\\..\\..\\..\\BBS", "bbs"},
      {"C:\\\\BBS\\\\MWORK", "bbs/mwork"},  // empty names are skipped
      {"C:\\BBS.LNK\\MWORK", "BBS.LNK/mwork"},  // a link is a directory like any
      {"C:\\BBS.LNK\\..\\CD", "cd"},  // '..' goes back over the name, not the link
      {"C:", ""},
      {"D:\\docs", "cd/DOCS"},
      {"d:DOCS\\..\\..", "cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    EXPECT_EQ(drives.Resolve(c.dos_path), Host(c.host));
  }
}

TEST_F(DrivesTest, PathsThatNameNoHostFile) {
  Drives drives = Board();
  EXPECT_EQ(drives.Resolve("E:\\BBS"), std::nullopt);  // no such drive
  EXPECT_EQ(drives.Resolve("1:\\BBS"), std::nullopt);
  EXPECT_EQ(drives.Resolve(std::string("C:\\BBS\0\\x", 9)), std::nullopt);
  EXPECT_EQ(drives.DriveOf("e:\\x"), 'E');
  EXPECT_EQ(drives.DriveOf("x"), 'C');

  // Very long paths and names do not fail the lookup; they name nothing.
  std::string deep = "C:";
  for (int i = 0; i < 3000; ++i) deep += "\\ab";
  std::string long_name = "C:\\BBS\\" + std::string(300, 'A');
  for (const std::string& path : {deep, long_name}) {
    std::optional<std::string> host = drives.Resolve(path);
    ASSERT_TRUE(host.has_value());
    struct stat status;
    EXPECT_NE(lstat(host->c_str(), &status), 0);
  }
  std::string up = "C:\\BBS";
  for (int i = 0; i < 5000; ++i) up += "\\..";
  EXPECT_EQ(drives.Resolve(up + "\\BBS"), Host("bbs"));
}

TEST_F(DrivesTest, FindNameLooksInOneDirectory) {
  EXPECT_EQ(FindName(RealHost(), Host("bbs/files"), "case.TXT"), "case.TXT");
  EXPECT_EQ(FindName(RealHost(), Host("bbs/files"), "case.txt"), "CASE.txt");
  EXPECT_EQ(FindName(RealHost(), Host("bbs/files"), "CASE"), std::nullopt);
  EXPECT_EQ(FindName(RealHost(), Host("nowhere"), "CASE.TXT"), std::nullopt);
  EXPECT_EQ(FindName(RealHost(), Host("bbs"), "FILES/CASE.TXT"), std::nullopt);
  EXPECT_EQ(FindName(RealHost(), Host("bbs"), ""), std::nullopt);
  symlink("nothing-there", Host("bbs/DANGLING").c_str());
  EXPECT_EQ(FindName(RealHost(), Host("bbs"), "DANGLING"), "DANGLING");
}

TEST_F(DrivesTest, StartsOnTheDriveThatHoldsTheWorkingDirectory) {
  std::string map = "C=" + Host("") + ";D=" + Host("cd");
  struct Case {
    std::string cwd;
    char drive;
    std::string text;
    std::optional<std::string> host;  // HostWorkingDirectory
  } cases[] = {
      {Host("bbs/files"), 'C', "C:\\bbs\\files", Host("bbs/files")},
      {Host(""), 'C', "C:\\", Host("")},
      {Host("cd/DOCS"), 'D', "D:\\DOCS", Host("cd/DOCS")},  // longest match
      {Host("cd"), 'D', "D:\\", Host("cd")},
      {Host("cdx"), 'C', "C:\\cdx", Host("cdx")},  // a name prefix is no match
      {Host("BBS.LNK/mwork"), 'C', "C:\\bbs\\mwork", Host("bbs/mwork")},
      {"/", 'C', "C:\\", std::nullopt},  // held by no drive
      {"", 'C', "C:\\", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwd);
    Drives drives = Drives::FromMap(RealHost(), map.c_str(), nullptr);
    drives.StartAt(c.cwd);
    EXPECT_EQ(drives.CurrentDrive(), c.drive);
    EXPECT_EQ(drives.CurrentDirectoryText(), c.text);
    EXPECT_EQ(drives.HostWorkingDirectory(), c.host);
  }
}

TEST_F(DrivesTest, DriveGivenThroughALinkHoldsThePhysicalWorkingDirectory) {
  // getcwd gives the physical path; the map names the board through a link.
  Drives drives = Drives::FromMap(RealHost(), ("C=" + Host("BBS.LNK")).c_str(), nullptr);
  drives.StartAt(Host("bbs/files"));
  EXPECT_EQ(drives.CurrentDirectoryText(), "C:\\files");
  EXPECT_EQ(drives.HostWorkingDirectory(), Host("BBS.LNK/files"));
  EXPECT_EQ(drives.Resolve("..\\MWORK\\FAREA.DAT"),
            Host("BBS.LNK/mwork/farea.dat"));
}

TEST_F(DrivesTest, OtherDrivesStartAtTheirRoot) {
  Drives drives = Drives::FromMap(RealHost(), 
      ("C=" + Host("") + ";D=" + Host("cd")).c_str(), nullptr);
  drives.StartAt(Host("bbs/files"));
  EXPECT_EQ(drives.DirectoryText('d'), "D:\\");
  EXPECT_EQ(drives.Resolve("D:DOCS"), Host("cd/DOCS"));
  EXPECT_EQ(drives.DirectoryText('E'), std::nullopt);
}

TEST_F(DrivesTest, MapWithoutCStartsOnItsFirstDrive) {
  Drives drives = Drives::FromMap(RealHost(), 
      ("E=" + Host("cd") + ";D=" + Host("bbs")).c_str(), nullptr);
  drives.StartAt("/");
  EXPECT_EQ(drives.CurrentDrive(), 'E');
  EXPECT_EQ(drives.CurrentDirectoryText(), "E:\\");
  EXPECT_FALSE(drives.Exists('C'));
}

// While no drive holds the working directory, names relative to the
// current drive are found where the process is, as the configuration file
// must be; the first change of drive or directory moves into the drives.
TEST_F(DrivesTest, UnheldWorkingDirectoryStaysUntilTheFirstChange) {
  TempDir elsewhere;
  elsewhere.Write("kestrano.cfg", "x");
  elsewhere.Write("sub/FILE", "x");
  std::string saved = std::filesystem::current_path();
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  struct Restore {
    std::string path;
    ~Restore() { (void)chdir(path.c_str()); }
  } restore{saved};

  Drives drives = Drives::FromMap(RealHost(), ("C=" + Host("bbs")).c_str(), nullptr);
  drives.StartAt(elsewhere.path());
  EXPECT_EQ(drives.HostWorkingDirectory(), std::nullopt);
  EXPECT_EQ(drives.CurrentDirectoryText(), "C:\\");
  EXPECT_EQ(drives.Resolve("KESTRANO.CFG"), "kestrano.cfg");
  EXPECT_EQ(drives.Resolve("C:SUB\\file"), "sub/FILE");
  EXPECT_EQ(drives.Resolve("..\\..\\KESTRANO.CFG"), "kestrano.cfg");
  EXPECT_EQ(drives.Resolve(""), ".");
  EXPECT_EQ(drives.Resolve("\\MWORK"), Host("bbs/mwork"));  // the root is C's
  {
    std::optional<std::string> cfg = drives.Resolve("KESTRANO.CFG");
    ASSERT_TRUE(cfg.has_value());
    struct stat status;
    EXPECT_EQ(stat(cfg->c_str(), &status), 0);
  }

  Drives changed_drive = drives;
  ASSERT_TRUE(changed_drive.ChangeDrive('c'));
  EXPECT_EQ(changed_drive.HostWorkingDirectory(), Host("bbs"));
  EXPECT_EQ(changed_drive.Resolve("KESTRANO.CFG"), Host("bbs/KESTRANO.CFG"));

  Drives changed_directory = drives;
  ASSERT_TRUE(changed_directory.ChangeDirectory("MWORK"));  // from C's root
  EXPECT_EQ(changed_directory.HostWorkingDirectory(), Host("bbs/mwork"));
  EXPECT_EQ(changed_directory.CurrentDirectoryText(), "C:\\mwork");
}

TEST_F(DrivesTest, ChangesOfDriveAndDirectory) {
  Drives drives = Board();
  EXPECT_FALSE(drives.ChangeDrive('E'));
  EXPECT_FALSE(drives.ChangeDrive(':'));
  EXPECT_FALSE(drives.ChangeDirectory(std::string("\\BBS\0", 5)));
  EXPECT_EQ(drives.CurrentDrive(), 'C');

  struct Step {
    const char* cd;
    bool ok;
    std::string c_text;  // C's directory after the step
    std::string d_text;  // D's
  } steps[] = {
      {"\\BBS\\FILES", true, "C:\\bbs\\files", "D:\\"},
      {"..\\MWORK", true, "C:\\bbs\\mwork", "D:\\"},
      {"..\\NOPE", false, "C:\\bbs\\mwork", "D:\\"},
      {"C:\\BBS\\MWORK.TXT", false, "C:\\bbs\\mwork", "D:\\"},  // a file
      {"E:\\", false, "C:\\bbs\\mwork", "D:\\"},
      {"D:DOCS", true, "C:\\bbs\\mwork", "D:\\DOCS"},  // D's, not the current
      {"\\..\\..", true, "C:\\", "D:\\DOCS"},
      {"..", true, "C:\\", "D:\\DOCS"},
      {"C:BBS.LNK", true, "C:\\BBS.LNK", "D:\\DOCS"},
      {"", true, "C:\\BBS.LNK", "D:\\DOCS"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cd);
    EXPECT_EQ(drives.ChangeDirectory(step.cd), step.ok);
    EXPECT_EQ(drives.CurrentDrive(), 'C');
    EXPECT_EQ(drives.DirectoryText('C'), step.c_text);
    EXPECT_EQ(drives.DirectoryText('D'), step.d_text);
  }
  EXPECT_EQ(drives.HostWorkingDirectory(), Host("BBS.LNK"));

  ASSERT_TRUE(drives.ChangeDrive('d'));
  EXPECT_EQ(drives.CurrentDirectoryText(), "D:\\DOCS");
  EXPECT_EQ(drives.HostWorkingDirectory(), Host("cd/DOCS"));
  EXPECT_EQ(drives.Resolve(".."), Host("cd"));
  EXPECT_EQ(drives.Resolve("C:MWORK"), Host("BBS.LNK/mwork"));
}

TEST_F(DrivesTest, ChangeDirectoryRefusesWhatCannotBeEntered) {
  std::string why = UnprivilegedUserUnavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  Drives drives = Board();
  dir_.MakeDirectory("locked");
  dir_.MakeDirectory("open");
  OpenToOthers(Host(""));
  chmod(Host("locked").c_str(), 0);
  // The checks run in a child, as the unprivileged user under root.  The
  // open directory beside the locked one shows that the board itself can
  // be reached, so that a refusal is the locked directory's own.
  std::string outcome = InUnprivilegedChild([&] {
    if (access(Host("locked").c_str(), X_OK) == 0) return std::string("enterable");
    Drives locked = drives;
    std::string text = locked.ChangeDirectory("\\LOCKED") ? "entered " : "refused ";
    text += locked.CurrentDirectoryText();
    text += drives.ChangeDirectory("\\OPEN") ? ", entered " : ", refused ";
    return text + drives.CurrentDirectoryText();
  });
  if (outcome == "enterable")
    GTEST_SKIP() << "a directory of mode 0 can be entered here even without root";
  EXPECT_EQ(outcome, "refused C:\\, entered C:\\open");
}

}  // namespace
}  // namespace kestrano
