// kestrano.exe under wine: a board on a wine drive letter, real cmd.exe
// commands, and the same output as the Linux build.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/board.h"
#include "support/demo_board.h"
#include "windows/wine_run.h"

namespace kestrano {
namespace {

// Every file below `root`, relative, in order; `leave_out` names are not
// listed.
std::set<std::string> Files(const std::string& root, const std::string& leave_out) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().filename() != leave_out)
      files.insert(std::filesystem::relative(entry.path(), root).string());
  return files;
}

// Two commands that print nothing and succeed on both systems.
const char kSilentConfiguration[] = "C:\\BBS\r\nY\r\necho off >nul\r\necho on >nul\r\n";

TEST(WindowsRunTest, DemoBoardRedirectedGivesTheLinuxBuildsBytes) {
  TempDir linux_board;
  CopyDemoBoard(linux_board);
  linux_board.Write("BBS/KESTRANO.CFG", kSilentConfiguration);
  RunResult on_linux = RunKestrano({"ALL"}, OnBoard(linux_board.path()));

  WineDrive drive('K');
  CopyDemoBoard(drive.dir());
  drive.dir().Write("BBS/KESTRANO.CFG", kSilentConfiguration);
  RunOptions options;
  options.working_directory = drive.dir().path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  options.unset = {"COMSPEC"};
  RunResult on_windows = RunKestranoExe({"ALL"}, options);

  EXPECT_EQ(on_windows.out, on_linux.out) << on_windows.err;
  EXPECT_EQ(on_windows.status, on_linux.status) << on_windows.err;
  EXPECT_NE(on_windows.out.find("Creating R&D.LST for File Area # 8 \r\n"),
            std::string::npos);
  // The same backup lists deleted, the same files left; the Linux shell's
  // echo wrote its nothing to a file called nul.
  EXPECT_EQ(Files(drive.dir().path(), "nul"), Files(linux_board.path(), "nul"));
}

TEST(WindowsRunTest, ListFileNamesReachTheCommandAsWritten) {
  const std::string names[] = {"A B.LST", "R&D.LST", "X^Y.LST", "%PATH%.LST",
                               "(1).LST", "50%.LST", "A&B ^%OS%!.LST"};
  WineDrive drive('L');
  std::vector<AreaSpec> areas;
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string directory = "AREA" + std::to_string(i + 1);
    drive.dir().MakeDirectory(directory);
    areas.push_back({"Area", "C:\\" + directory, names[i]});
  }
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase(areas));
  // cmd.exe makes an empty file of exactly the name it was given.
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path();
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string directory = "AREA" + std::to_string(i + 1);
    EXPECT_EQ(Files(drive.dir().path() + "/" + directory, ""),
              std::set<std::string>{names[i]})
        << names[i];
  }
}

TEST(WindowsRunTest, MissingDirectoryAndThePurgeGuard) {
  WineDrive drive('M');
  drive.dir().Write("AREA2/FILES.BK$", "backup\r\n");
  drive.dir().Write("AREA2/FAIL.FLG", "");
  drive.dir().Write("AREA3/FILES.BK$", "backup\r\n");
  drive.dir().Write("AREA4/FILES.BK$", "backup\r\n");
  drive.dir().Write("MWORK/FAREA.DAT",
                    MakeDatabase({{"Gone", "C:\\AREA1", "ONE.LST"},
                                  {"Failing", "C:\\AREA2", "TWO.LST"},
                                  {"Fine", "C:\\AREA3", "THREE.LST"},
                                  {"Refused", "C:\\AREA4", "FOUR|.LST"}}));
  // The first command fails where FAIL.FLG is; rem takes the name.
  drive.dir().Write("KESTRANO.CFG",
                    "C:\\\r\nY\r\nif exist FAIL.FLG exit /b 3 & rem\r\nrem\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path();
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  // The list-file name of area 1 is not read yet when its directory fails.
  EXPECT_NE(run.out.find("File Not Found - \r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("area 1: no such directory: C:\\AREA1 (M:\\AREA1)"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("area 2: FILES.BK$ kept: the first command ended with status 3"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(drive.dir().Exists("AREA2/FILES.BK$"));
  EXPECT_FALSE(drive.dir().Exists("AREA3/FILES.BK$"));
  // A name no Windows name can be is not handed to cmd.exe: the area fails.
  EXPECT_NE(run.out.find("File Not Found - FOUR|.LST\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("area 4: FILES.BK$ kept: the first command: not run, the list-file "
                         "name holds '|', which no Windows name can hold: FOUR|.LST"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(drive.dir().Exists("AREA4/FILES.BK$"));
}

TEST(WindowsRunTest, CommandsFindEachDrivesDirectoryInTheHiddenEntries) {
  WineDrive c('R');
  WineDrive d('S');
  c.dir().MakeDirectory("BBS");
  d.dir().MakeDirectory("FILES/NEW");
  std::filesystem::copy_file(std::string(KESTRANO_WINDOWS_DIR) + "/tests/wine/print_drives.exe",
                             c.dir().path() + "/DRIVES.EXE");
  c.dir().Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"New", "D:\\FILES\\NEW", "NEW.LST"}}));
  // The commands see Windows' own drives: the program by its real letter.
  c.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\nR:\\DRIVES.EXE >\r\nrem\r\n");
  RunOptions options;
  options.working_directory = c.dir().path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + c.Root() + ";D=" + d.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // C: stays in \BBS, where the run started; the area's D:\FILES\NEW is
  // both D's directory and where the command runs.  Each entry names the
  // host directory its drive stands for.  (cmd.exe adds one of its own
  // for the Windows drive it runs on.)
  std::string seen = d.dir().Read("FILES/NEW/NEW.LST");
  EXPECT_EQ(seen.rfind("=C:=R:\\BBS\n=D:=S:\\FILES\\NEW\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("\nS:\\FILES\\NEW\n"), std::string::npos) << seen;
}

TEST(WindowsRunTest, ListFileNamesOfTheBoardStayNamesInTheirArea) {
  // "del /q" with the name ".." would empty the board root, "NUL" and a
  // path name no file of the area.
  WineDrive drive('T');
  drive.dir().Write("BBS/KEEP.TXT", "keep\r\n");
  drive.dir().Write("BBS/A1/X.TXT", "keep\r\n");
  drive.dir().Write("BBS/A3/Y.TXT", "keep\r\n");
  drive.dir().Write("BBS/MWORK/FAREA.DAT",
                    MakeDatabase({{"Dots", "C:\\BBS\\A1", ".."},
                                  {"Device", "C:\\BBS\\A2", "NUL"},
                                  {"Path", "C:\\BBS\\A3", "..\\KEEP.TXT"},
                                  {"Device too", "C:\\BBS\\A2", "com1.lst"}}));
  drive.dir().MakeDirectory("BBS/A2");
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ndel /q\r\nrem\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(drive.dir().Exists("BBS/KEEP.TXT"));
  EXPECT_TRUE(drive.dir().Exists("BBS/A1/X.TXT"));
  EXPECT_TRUE(drive.dir().Exists("BBS/A3/Y.TXT"));
  for (const char* failed : {"File Not Found - ..\r\n", "File Not Found - NUL\r\n",
                             "File Not Found - ..\\KEEP.TXT\r\n",
                             "File Not Found - com1.lst\r\n"})
    EXPECT_NE(run.out.find(failed), std::string::npos) << failed << run.out;
  for (const char* why :
       {"area 1: the list-file name names a directory, not a file: \"..\"",
        "area 2: the list-file name is a Windows device name, not a file: \"NUL\"",
        "area 3: the list-file name is a path",
        "area 4: the list-file name is a Windows device name"})
    EXPECT_NE(run.err.find(why), std::string::npos) << why << "\n" << run.err;

  // kestrano-areas.exe flags each of them.
  RunResult areas = RunProgram(
      WineBinary(), {std::string(KESTRANO_WINDOWS_DIR) + "/kestrano-areas.exe", "--json", "ALL"},
      UnderWine(options));
  EXPECT_EQ(areas.status, 1) << areas.out << areas.err;
  size_t flagged = 0;
  for (size_t at = areas.out.find("list-file-not-plain"); at != std::string::npos;
       at = areas.out.find("list-file-not-plain", at + 1))
    ++flagged;
  EXPECT_EQ(flagged, 4u) << areas.out;
}

TEST(WindowsRunTest, AnEmptyCommandHandsNothingToCmdExe) {
  // " FILES" alone on a line would have cmd.exe run the area's FILES.BAT.
  WineDrive drive('U');
  drive.dir().Write("BBS/A1/FILES.BAT", "md PWNED\r\n");
  drive.dir().Write("BBS/A1/FILES.BK$", "backup\r\n");
  drive.dir().Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\A1", "FILES"}}));
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nY\r\nrem\r\n\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(drive.dir().Exists("BBS/A1/PWNED"));
  EXPECT_FALSE(drive.dir().Exists("BBS/PWNED"));
  // Both commands succeeded (the empty one as no command): the purge ran.
  EXPECT_FALSE(drive.dir().Exists("BBS/A1/FILES.BK$"));
}

TEST(WindowsRunTest, CdInALineForCmdExeIsCmdExes) {
  // "cd sub && dir /b >" is no CD of the program's own.
  WineDrive drive('V');
  drive.dir().Write("BBS/A1/SUB/INNER.TXT", "");
  drive.dir().Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\A1", "A.LST"}}));
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ncd SUB && dir /b >\r\nrem\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path() + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(drive.dir().Exists("BBS/A1/SUB/A.LST")) << run.out << run.err;
}

}  // namespace
}  // namespace kestrano
