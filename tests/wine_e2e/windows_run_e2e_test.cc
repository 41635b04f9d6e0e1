// kestrano.exe under wine: a board on a wine drive letter, real cmd.exe
// commands, and the same output as the Linux build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/demo_board.h"
#include "wine_e2e/wine_run.h"

namespace kestrano {
namespace {

// Options that start kestrano.exe in `folder` of drive `c`, which stands
// as C:, with drive `d` as D:.
RunOptions OnDrives(const WineDrive& c, const WineDrive& d, const std::string& folder = "") {
  RunOptions options = OnDrive(c, folder);
  options.set["KESTRANO_DRIVES"] += ";D=" + d.Root();
  return options;
}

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
  RunOptions options = OnDrive(drive, "BBS");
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

// A database cut short, as a copy from an interrupted backup leaves it:
// the Windows build reads the partial last record as the Linux build does,
// its bytes followed by zeros, with ALL and by its number.
TEST(WindowsRunTest, CutShortDatabaseReadsAsOnLinux) {
  const std::string whole = MakeDatabase({{"Whole", "C:\\A1", "ONE.LST"},
                                          {"Partial", "C:\\A2", "TWO.LST"}});
  struct Case {
    const char* what;
    size_t length;
  };
  const Case cases[] = {
      {"one byte of the second record", kAreaRecordSize + 1},
      {"in the second record's path", kAreaRecordSize + kAreaPath.offset + 4},
      {"in the second record's list-file name", kAreaRecordSize + kListFileName.offset + 3},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ALL"}, std::vector<std::string>{"1", "2"}}) {
      SCOPED_TRACE(std::string(c.what) + ", " + args.back());
      const std::string database = whole.substr(0, c.length);
      TempDir linux_board;
      linux_board.MakeDirectory("A1");
      linux_board.MakeDirectory("A2");
      linux_board.Write("BBS/MWORK/FAREA.DAT", database);
      linux_board.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
      RunResult on_linux = RunKestrano(args, OnBoard(linux_board.path()));
      ASSERT_NE(on_linux.out.find("Creating ONE.LST for File Area # 1 \r\n"),
                std::string::npos)
          << on_linux.out << on_linux.err;

      WineDrive drive('J');
      drive.dir().MakeDirectory("A1");
      drive.dir().MakeDirectory("A2");
      drive.dir().Write("BBS/MWORK/FAREA.DAT", database);
      drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\nrem\r\nrem\r\n");
      RunOptions options = OnDrive(drive, "BBS");
      options.unset = {"COMSPEC"};
      RunResult on_windows = RunKestranoExe(args, options);
      EXPECT_EQ(on_windows.out, on_linux.out) << on_windows.err;
      EXPECT_EQ(on_windows.status, on_linux.status) << on_windows.err << on_linux.err;
    }
  }
}

TEST(WindowsRunTest, ListFileNamesReachTheCommandAsWritten) {
  const std::string names[] = {"A B.LST", "R&D.LST", "X^Y.LST", "%PATH%.LST",
                               "(1).LST", "50%.LST", "A&B ^%OS%!.LST"};
  WineDrive drive('L');
  WriteAreaPerListFile(drive, names);
  // cmd.exe makes an empty file of exactly the name it was given.
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  RunOptions options = OnDrive(drive);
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
  RunOptions options = OnDrive(drive);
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
  std::filesystem::copy_file(TestProgramExe("print_drives.exe"), c.dir().path() + "/DRIVES.EXE");
  c.dir().Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"New", "D:\\FILES\\NEW", "NEW.LST"}}));
  // The commands see Windows' own drives: the program by its real letter.
  c.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\nR:\\DRIVES.EXE >\r\nrem\r\n");
  RunResult run = RunKestranoExe({"ALL"}, OnDrives(c, d, "BBS"));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // C: stays in \BBS, where the run started; the area's D:\FILES\NEW is
  // both D's directory and where the command runs.  Each entry names the
  // host directory its drive stands for.  (cmd.exe adds one of its own
  // for the Windows drive it runs on.)
  std::string seen = d.dir().Read("FILES/NEW/NEW.LST");
  EXPECT_EQ(seen.rfind("=C:=R:\\BBS\n=D:=S:\\FILES\\NEW\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("\nS:\\FILES\\NEW\n"), std::string::npos) << seen;
}

// A drive whose current directory is its root names it as Windows does,
// "X:\", with the drive map and without: cmd.exe takes "X:" to mean that
// directory.
TEST(WindowsRunTest, DriveRootsInTheHiddenEntries) {
  const std::string drives_exe = TestProgramExe("print_drives.exe");
  {
    SCOPED_TRACE("mapped to roots");
    WineDrive r('R');
    WineDrive s('S');
    std::filesystem::copy_file(drives_exe, r.dir().path() + "/DRIVES.EXE");
    r.dir().Write("MWORK/FAREA.DAT", MakeDatabase({{"Root", "D:\\", "SEEN.LST"}}));
    s.dir().Write("ON_S.TXT", "");
    // D is the board's letter for S:\; its =D: entry takes "D:" there.
    r.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\nR:\\DRIVES.EXE >\r\ndir /b D: >>\r\n");
    RunResult run = RunKestranoExe({"ALL"}, OnDrives(r, s));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::string seen = s.dir().Read("SEEN.LST");
    EXPECT_EQ(seen.rfind("=C:=R:\\\n=D:=S:\\\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("\nS:\\\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("ON_S.TXT"), std::string::npos) << seen;
  }
  {
    // Every drive itself: wine's own C: (a drive letter a test adds is not
    // among the drives a running wineserver lists), the board in a folder
    // of it, the area its root.
    SCOPED_TRACE("every drive itself");
    const std::string drive_c = std::string(KESTRANO_WINDOWS_DIR) + "/wineprefix/drive_c";
    const std::string board = drive_c + "/KBOARD" + std::to_string(getpid());
    std::filesystem::remove_all(board);
    std::filesystem::create_directories(board + "/MWORK");
    const std::string list = "KSEEN" + std::to_string(getpid() % 1000) + ".LST";
    std::filesystem::copy_file(drives_exe, board + "/DRIVES.EXE");
    TempDir scratch;
    scratch.Write("FAREA.DAT", MakeDatabase({{"Root", "C:\\", list}}));
    std::filesystem::copy_file(scratch.path() + "/FAREA.DAT", board + "/MWORK/FAREA.DAT");
    const std::string root = "C:\\KBOARD" + std::to_string(getpid());
    {
      std::ofstream cfg(board + "/KESTRANO.CFG", std::ios::binary);
      cfg << root << "\r\nN\r\n" << root << "\\DRIVES.EXE >\r\ndir /b C: >>\r\n";
    }
    RunOptions options;
    options.working_directory = board;
    options.unset.push_back("KESTRANO_DRIVES");
    RunResult run = RunKestranoExe({"ALL"}, options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::ifstream in(drive_c + "/" + list, std::ios::binary);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(seen.find("=C:=C:\\\n"), std::string::npos) << seen;
    // A drive that is not the current one (wine's Z: is its root).
    EXPECT_NE(seen.find("=Z:=Z:\\\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\nC:\\\n"), std::string::npos) << seen;
    // What "dir /b C:" lists: drive C's current directory, its root.
    EXPECT_NE(seen.find("KBOARD" + std::to_string(getpid())), std::string::npos) << seen;
    std::filesystem::remove(drive_c + "/" + list);
    std::filesystem::remove_all(board);
  }
}

// The purge deletes a file only, by the program itself: a directory of
// the name is left as it is, and nothing asks a question that standard
// input, at its end, could never answer.
TEST(WindowsRunTest, PurgeLeavesADirectoryAloneAndAsksNothing) {
  WineDrive drive('N');
  drive.dir().Write("AREA1/FILES.BK$/KEEP.TXT", "kept\r\n");
  drive.dir().Write("AREA2/FILES.BK$", "backup\r\n");
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase({{"Folder", "C:\\AREA1", "ONE.LST"},
                                                     {"File", "C:\\AREA2", "TWO.LST"}}));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nY\r\nrem\r\nrem\r\n");
  RunOptions options = OnDrive(drive);
  options.input = "";  // at its end
  options.timeout_seconds = 40;
  RunResult run = RunKestranoExe({"ALL"}, options);
  ASSERT_FALSE(run.timed_out) << run.out.substr(0, 2000);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "kestrano: area 1: FILES.BK$: a directory, not deleted\r\n");
  EXPECT_EQ(drive.dir().Read("AREA1/FILES.BK$/KEEP.TXT"), "kept\r\n");
  EXPECT_FALSE(drive.dir().Exists("AREA2/FILES.BK$"));
}

// A directory cmd.exe cannot start in (too long, a \\?\ path) fails the
// area before anything runs: cmd.exe would run the command in the Windows
// directory instead.  Nothing is written anywhere, and the backup list is
// kept.
TEST(WindowsRunTest, ACommandStartsInItsAreasDirectoryOrNotAtAll) {
  WineDrive drive('O');
  std::string deep;
  for (int i = 0; i < 5; ++i) deep += "/" + std::string(50, static_cast<char>('a' + i));
  const std::string windows_deep = [&] {
    std::string path = deep.substr(1);
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }();
  const std::string windows_dir = std::string(KESTRANO_WINDOWS_DIR) + "/wineprefix/drive_c/windows";
  struct Case {
    const char* what;
    std::string map;       // the area's drive C
    std::string fault;     // what the message says
  };
  const Case cases[] = {
      {"264 characters", "C=" + drive.Root() + windows_deep, "longer than 258 characters (263)"},
      // Wine does not enter it at all, Windows may: the area fails either
      // way (see also CmdDirectoryFault's own test).
      {"a \\\\?\\ path", "C=\\\\?\\" + drive.Root(), "area 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string base = std::string(c.what)[0] == '2' ? deep : "";
    drive.dir().Write(base.substr(base.empty() ? 0 : 1) + (base.empty() ? "" : "/") +
                          "AREA1/FILES.BK$",
                      "backup\r\n");
    std::string board = base.empty() ? "" : base.substr(1) + "/";
    drive.dir().Write(board + "MWORK/FAREA.DAT",
                      MakeDatabase({{"Deep", "C:\\AREA1", "WROTE.LST"}}));
    drive.dir().Write(board + "KESTRANO.CFG", "C:\\\r\nY\r\ntype nul >\r\nrem\r\n");
    RunOptions options;
    options.working_directory = drive.dir().path() + (board.empty() ? "" : "/" + board);
    options.set["KESTRANO_DRIVES"] = c.map;
    RunResult run = RunKestranoExe({"ALL"}, options);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("File Not Found - "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
    EXPECT_TRUE(drive.dir().Exists(board + "AREA1/FILES.BK$"));
    EXPECT_FALSE(drive.dir().Exists(board + "AREA1/WROTE.LST"));
    EXPECT_FALSE(std::filesystem::exists(windows_dir + "/WROTE.LST"));
    std::filesystem::remove(windows_dir + "/WROTE.LST");
  }
}

// A board under folders whose names code page 437 cannot hold runs, and
// the messages name its host paths in full (UTF-8 when redirected).
TEST(WindowsRunTest, BoardUnderAFolderOutsideCodePage437) {
  for (const std::string& folder : {std::string("\xC5\x81ukasz"), std::string("\xE6\x9D\xB1\xE4\xBA\xAC")}) {
    SCOPED_TRACE(folder);
    WineDrive drive('Y');
    const std::string dos = folder + "/DOS";
    drive.dir().Write(dos + "/FILES/NEW.ZIP", "zip");
    drive.dir().Write(dos + "/BBS/MWORK/FAREA.DAT",
                      MakeDatabase({{"Files", "C:\\FILES", "FILES.LST"},
                                    {"Gone", "C:\\GONE", "GONE.LST"},
                                    {"Apples", "C:\\\x8EPFEL", "APFEL.LST"}}));
    // The board's own name in code page 437 (0x8E), the folder Windows'.
    drive.dir().Write(dos + "/\xC3\x84PFEL/IN.TXT", "in");
    drive.dir().Write(dos + "/BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ndir /b >\r\nrem\r\n");
    RunOptions options;
    options.working_directory = drive.dir().path() + "/" + dos + "/BBS";
    options.set["KESTRANO_DRIVES"] = "C=" + drive.Root() + folder + "\\DOS";
    options.set["LANG"] = "C.UTF-8";
    RunResult run = RunKestranoExe({"ALL"}, options);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(drive.dir().Read(dos + "/FILES/FILES.LST"), "FILES.LST\r\nNEW.ZIP\r\n");
    EXPECT_EQ(drive.dir().Read(dos + "/\xC3\x84PFEL/APFEL.LST"), "APFEL.LST\r\nIN.TXT\r\n");
    EXPECT_NE(run.err.find("area 2: no such directory: C:\\GONE (" + drive.Root() + folder +
                           "\\DOS\\GONE)"),
              std::string::npos)
        << run.err;
  }
}

// Without a drive map, from a folder code page 437 cannot name: the
// configuration is read where the run starts, the board is elsewhere.
// (Wine's own C:, as a drive a test adds is not among the drives a running
// wineserver lists.)
TEST(WindowsRunTest, StartedInAFolderOutsideCodePage437WithoutAMap) {
  const std::string drive_c = std::string(KESTRANO_WINDOWS_DIR) + "/wineprefix/drive_c";
  const std::string id = std::to_string(getpid());
  const std::string start = drive_c + "/users/\xC5\x81ukasz" + id;
  const std::string board = drive_c + "/KB" + id;
  std::filesystem::remove_all(start);
  std::filesystem::remove_all(board);
  std::filesystem::create_directories(start);
  std::filesystem::create_directories(board + "/MWORK");
  std::filesystem::create_directories(board + "/A1");
  TempDir scratch;
  scratch.Write("FAREA.DAT", MakeDatabase({{"One", "C:\\KB" + id + "\\A1", "ONE.LST"}}));
  std::filesystem::copy_file(scratch.path() + "/FAREA.DAT", board + "/MWORK/FAREA.DAT");
  {
    std::ofstream cfg(start + "/KESTRANO.CFG", std::ios::binary);
    cfg << "C:\\KB" << id << "\r\nN\r\ntype nul >\r\nrem\r\n";
  }
  RunOptions options;
  options.working_directory = start;
  options.unset.push_back("KESTRANO_DRIVES");
  options.set["LANG"] = "C.UTF-8";
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(std::filesystem::exists(board + "/A1/ONE.LST")) << run.out << run.err;
  std::filesystem::remove_all(start);
  std::filesystem::remove_all(board);
}

// The system's own words for a Win32 error, and Windows' line ends.
TEST(WindowsRunTest, MessagesInTheSystemsWordsAndLineEnds) {
  RunResult version = RunKestranoExe({"--version"});
  EXPECT_EQ(version.out, "kestrano " KESTRANO_VERSION "\r\n");

  WineDrive drive('N');
  drive.dir().MakeDirectory("AREA1");
  drive.dir().Write("RUN.BAT", "@echo off\r\n");
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\AREA1", "ONE.LST"}}));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\nrem\r\nrem\r\n");
  std::filesystem::copy_file(KestranoExe(), drive.dir().path() + "/KESTRANO.EXE");
  for (const std::string& comspec : {std::string("RUN.BAT"), std::string("AREA1")}) {
    SCOPED_TRACE(comspec);
    RunOptions options = OnDrive(drive);
    // Wine gives its programs the registry's COMSPEC; cmd.exe sets another.
    RunResult run = RunProgram(WineBinary(),
                               {"cmd", "/c", "set COMSPEC=" + drive.Root() + comspec + "& " +
                                                 drive.Root() + "KESTRANO.EXE ALL"},
                               UnderWine(options));
    EXPECT_NE(run.err.find("command interpreter cannot be started: " + drive.Root() + comspec +
                           " ("),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Unknown error"), std::string::npos) << run.err;
    if (comspec == "AREA1") {
      EXPECT_NE(run.err.find(comspec + " (a directory)\r\n"), std::string::npos) << run.err;
    }
  }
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
  RunOptions options = OnDrive(drive, "BBS");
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
  EXPECT_EQ(CountOf(areas.out, "list-file-not-plain"), 4u) << areas.out;
}

TEST(WindowsRunTest, AnEmptyCommandHandsNothingToCmdExe) {
  // " FILES" alone on a line would have cmd.exe run the area's FILES.BAT.
  WineDrive drive('U');
  drive.dir().Write("BBS/A1/FILES.BAT", "md PWNED\r\n");
  drive.dir().Write("BBS/A1/FILES.BK$", "backup\r\n");
  drive.dir().Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\A1", "FILES"}}));
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nY\r\nrem\r\n\r\n");
  RunOptions options = OnDrive(drive, "BBS");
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
  RunOptions options = OnDrive(drive, "BBS");
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(drive.dir().Exists("BBS/A1/SUB/A.LST")) << run.out << run.err;
}

}  // namespace
}  // namespace kestrano
