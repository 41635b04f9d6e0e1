// What the Windows package gives a sysop, under wine: kestrano-areas.exe
// foreseeing what kestrano.exe refuses and naming host paths in their
// characters, on the console and redirected; and the package's demo board
// runner, installed as the ZIP lays it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "wine_e2e/tmux_pane.h"
#include "wine_e2e/wine_run.h"

namespace kestrano {
namespace {

std::string KestranoAreasExe() {
  return std::string(KESTRANO_WINDOWS_DIR) + "/kestrano-areas.exe";
}

// A Linux path as wine's drive Z: shows it.
std::string OnDriveZ(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

// Runs `line` through wine's cmd.exe, from a batch file in the working
// directory, with COMSPEC set to `comspec` first when it is not empty
// (wine puts its own COMSPEC in the environment of every program it
// starts, and a quote in a word for wine would reach cmd.exe as \").
RunResult RunInCmd(const std::string& line, const std::string& comspec,
                   RunOptions options) {
  std::string batch = "@echo off\r\n";
  if (!comspec.empty()) batch += "set COMSPEC=" + comspec + "\r\n";
  batch += line + "\r\nexit /b %ERRORLEVEL%\r\n";
  std::filesystem::path file = std::filesystem::path(options.working_directory) / "RUNIT.CMD";
  {
    std::ofstream out(file, std::ios::binary);
    out << batch;
  }
  RunResult result = RunProgram(WineBinary(), {"cmd", "/c", "RUNIT.CMD"}, UnderWine(options));
  std::filesystem::remove(file);
  return result;
}

// The flag codes beneath each area of a text report, by area number.
std::map<int, std::vector<std::string>> AreaFlags(const std::string& report) {
  std::map<int, std::vector<std::string>> flags;
  std::istringstream lines(report);
  std::string line;
  bool in_table = false;
  int area = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(' ');
    if (line.rfind("Area  CD-ROM", 0) == 0) {
      in_table = true;
    } else if (!in_table || start == std::string::npos) {
      if (in_table) break;
    } else if (line.compare(start, 2, "! ") == 0) {
      flags[area].push_back(line.substr(start + 2, line.find(": ", start) - start - 2));
    } else if (isdigit(static_cast<unsigned char>(line[start])) && start < 6) {
      area = std::stoi(line.substr(start));
      flags[area];
    }
  }
  return flags;
}

// The codes of the flags of the whole board, above the table.
std::vector<std::string> BoardFlags(const std::string& report) {
  std::vector<std::string> codes;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Area  CD-ROM", 0) == 0) break;
    if (line.rfind("! ", 0) == 0) codes.push_back(line.substr(2, line.find(": ") - 2));
  }
  return codes;
}

// Advice and paths a Windows sysop cannot use.
void ExpectNothingOfLinux(const std::string& said) {
  for (const char* linux_only : {"/bin/sh", "sed -i", "drive C is /", "/mnt/"})
    EXPECT_EQ(said.find(linux_only), std::string::npos) << linux_only << " in:\n" << said;
}

// Every list-file name that kestrano.exe refuses to hand to cmd.exe, and
// only those, the lister flags.
TEST(WindowsToolsTest, ListerFlagsExactlyTheNamesTheRunRefuses) {
  struct Case {
    std::string name;
    bool refused;
  } cases[] = {{"T\"WO.LST", true},  {"A<B.LST", true},  {"A>B.LST", true},
               {"A|B.LST", true},    {"A*B.LST", true},  {"A?B.LST", true},
               {"A\x01" "B.LST", true}, {"R&D.LST", false}, {"A B.LST", false},
               {"%PATH%.LST", false}, {"(1).LST", false}, {"ONE.LST", false}};
  WineDrive drive('T');
  std::vector<AreaSpec> areas;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string directory = "AREA" + std::to_string(i + 1);
    drive.dir().MakeDirectory(directory);
    areas.push_back({"Area", "C:\\" + directory, cases[i].name});
  }
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase(areas));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  RunOptions options = OnDrive(drive);

  RunResult listed = RunProgram(WineBinary(), {KestranoAreasExe(), "ALL"}, UnderWine(options));
  RunResult run = RunKestranoExe({"ALL"}, options);
  std::map<int, std::vector<std::string>> flags = AreaFlags(listed.out);
  ASSERT_EQ(flags.size(), std::size(cases)) << listed.out << listed.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    std::string area = "area " + std::to_string(i + 1) + ": ";
    EXPECT_EQ(flags[static_cast<int>(i + 1)],
              c.refused ? std::vector<std::string>{"first-command-refused"}
                        : std::vector<std::string>{})
        << listed.out;
    EXPECT_EQ(run.err.find(area + "the first command: not run, the list-file name holds") !=
                  std::string::npos,
              c.refused)
        << run.err;
    EXPECT_EQ(drive.dir().Exists("AREA" + std::to_string(i + 1) + "/" + c.name), !c.refused);
  }
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(listed.out.find("T\"WO.LST); kestrano fails the area and runs none of its"),
            std::string::npos)
      << listed.out;
  ExpectNothingOfLinux(listed.out + listed.err);
}

// A COMSPEC that kestrano.exe cannot start is flagged, each kind in its
// own words; the system's cmd.exe is not.
TEST(WindowsToolsTest, ListerFlagsEveryComspecTheRunCannotStart) {
  WineDrive drive('U');
  drive.dir().MakeDirectory("A1");
  drive.dir().MakeDirectory("ADIR");
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\A1", "ONE.LST"}}));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  drive.dir().Write("WRAP.BAT", "@echo off\r\ncmd /d /c %*\r\n");
  drive.dir().Write("WRAP.CMD", "@echo off\r\ncmd /d /c %*\r\n");
  // A 16-bit COMMAND.COM: DOS machine code, no header at all.
  drive.dir().Write("COMMAND.COM", std::string("\xb4\x4c\xcd\x21", 4) + std::string(60, '\x90'));
  // A DOS program with an MZ header of its own and no Windows header.
  std::string dos_exe = "MZ" + std::string(62, '\0');
  drive.dir().Write("DOSPROG.EXE", dos_exe);
  std::string root = drive.Root();
  struct Case {
    std::string comspec;
    std::vector<std::string> codes;
    const char* words;  // in the message
  } cases[] = {
      {root + "WRAP.BAT", {"comspec-not-runnable"}, "a batch file"},
      {root + "WRAP.CMD", {"comspec-not-runnable"}, "a batch file"},
      {root + "COMMAND.COM", {"comspec-not-runnable"}, "16-bit COMMAND.COM"},
      {root + "DOSPROG.EXE", {"comspec-not-runnable"}, "no Windows program"},
      {root + "ADIR", {"comspec-not-runnable"}, "a directory"},
      {root + "NONE.EXE", {"comspec-missing"}, "names no file"},
      {"\"C:\\windows\\system32\\cmd.exe\"", {"comspec-refused"},
       "the interpreter's name holds a quote"},
      {"C:\\windows\\system32\\cmd.exe", {}, ""},
  };
  RunOptions options;
  options.working_directory = drive.dir().path();
  options.set["KESTRANO_DRIVES"] = "C=" + root;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comspec);
    RunResult listed = RunInCmd(OnDriveZ(KestranoAreasExe()) + " 1", c.comspec, options);
    EXPECT_EQ(BoardFlags(listed.out), c.codes) << listed.out << listed.err;
    EXPECT_EQ(listed.status, c.codes.empty() ? 0 : 1);
    EXPECT_NE(listed.out.find("COMSPEC    " + c.comspec), std::string::npos) << listed.out;
    if (!c.codes.empty()) {
      EXPECT_NE(listed.out.find(c.words), std::string::npos) << listed.out;
      EXPECT_NE(listed.out.find("set COMSPEC=%SystemRoot%\\System32\\cmd.exe"), std::string::npos)
          << listed.out;
    }
    ExpectNothingOfLinux(listed.out + listed.err);
    // What the run makes of it.
    RunResult run = RunInCmd(OnDriveZ(KestranoExe()) + " 1", c.comspec, options);
    EXPECT_EQ(run.status, c.codes.empty() ? 0 : 1) << run.out << run.err;
  }
}

// Host paths with '\', the drive map as written (an ignored entry too),
// advice in Windows terms.
TEST(WindowsToolsTest, ListerSpeaksWindows) {
  WineDrive drive('V');
  drive.dir().MakeDirectory("BBS/FILES");
  drive.dir().Write("BBS/MWORK/FAREA.DAT",
                    MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"},
                                  {"Two", "G:\\GONE", "TWO.LST"}}));
  // A Unix line end in line 3, which then holds line 4 as well.
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ndir /b >\nrem\r\n\r\n");
  RunOptions options;
  options.working_directory = drive.dir().path() + "/BBS";
  std::string map = "C=" + drive.Root() + ";E=C:\\;F=relative\\dir";
  options.set["KESTRANO_DRIVES"] = map;
  RunResult listed = RunProgram(WineBinary(), {KestranoAreasExe(), "1", "2"}, UnderWine(options));
  EXPECT_EQ(listed.status, 1) << listed.err;
  EXPECT_NE(listed.out.find("Drives     C: " + drive.Root() + ", E: C:\\ (KESTRANO_DRIVES)"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("KESTRANO_DRIVES entry \"F=relative\\dir\" ignored"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("C:\\BBS\\FILES  ONE.LST    " + drive.Root() + "BBS\\FILES"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("(an entry such as G=D:\\DOSBOX\\G)"), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("in PowerShell"), std::string::npos) << listed.out;
  EXPECT_EQ(BoardFlags(listed.out),
            (std::vector<std::string>{"drive-map-entry-ignored", "config-unix-line-ends"}));
  ExpectNothingOfLinux(listed.out + listed.err);

  // The database's host path, when it cannot be opened.
  drive.dir().Write("BBS/KESTRANO.CFG", "C:\\NOPE\r\nN\r\nrem\r\nrem\r\n");
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  RunResult missing = RunProgram(WineBinary(), {KestranoAreasExe(), "1"}, UnderWine(options));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("host path " + drive.Root() + "NOPE\\MWORK\\FAREA.DAT"),
            std::string::npos)
      << missing.err;
  ExpectNothingOfLinux(missing.out + missing.err);

  // Without a map every drive is itself, and nothing says drive C is /.
  // (Drive Z:, which wine always has: a drive letter linked while its
  // server runs may be missing from the drives a program finds at start.)
  std::string nope = OnDriveZ(drive.dir().path()) + "\\NOPE";
  drive.dir().Write("BBS/KESTRANO.CFG", nope + "\r\nN\r\nrem\r\nrem\r\n");
  options.set.erase("KESTRANO_DRIVES");
  options.unset.push_back("KESTRANO_DRIVES");
  RunResult unmapped = RunProgram(WineBinary(), {KestranoAreasExe(), "1"}, UnderWine(options));
  EXPECT_EQ(unmapped.status, 2);
  EXPECT_NE(unmapped.err.find("host path " + nope + "\\MWORK\\FAREA.DAT"),
            std::string::npos)
      << unmapped.err;
  ExpectNothingOfLinux(unmapped.out + unmapped.err);
}

// The guide's way to a batch file of one's own: COMSPEC left at cmd.exe,
// the batch file called from line 3, the list-file name taken from
// KESTRANO_LIST_FILE with delayed expansion; names with & % and blanks
// arrive as written.
TEST(WindowsToolsTest, BatchFileCalledAsTheGuideSaysGetsTheNameAsWritten) {
  const std::string names[] = {"R&D.LST", "%PATH%.LST", "50%.LST", "A B.LST", "X^Y.LST"};
  WineDrive drive('N');
  WriteAreaPerListFile(drive, names);
  drive.dir().Write("MKLIST.BAT",
                    "@echo off\r\nsetlocal EnableDelayedExpansion\r\n"
                    "dir /b /o:n > \"!KESTRANO_LIST_FILE!\"\r\n");
  drive.dir().Write("KESTRANO.CFG",
                    "C:\\\r\nN\r\ncall " + drive.Root() + "MKLIST.BAT\r\nrem\r\n");
  RunOptions options = OnDrive(drive);
  RunResult run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    std::string directory = "AREA" + std::to_string(i + 1);
    EXPECT_EQ(drive.dir().Read(directory + "/" + names[i]), names[i] + "\r\n");
  }
}

// kestrano-areas.exe ALL in the root of `drive`, with the drive map `map`,
// on wine's console drawn in a fresh pane of `columns` columns: what the
// pane then shows, the status after it as "[N]".
void ListerOnTheConsole(const WineDrive& drive, const std::string& map, int columns,
                        std::string* screen) {
  std::string command = "cd " + Quoted(drive.dir().path()) + " && env" +
                        EnvWords(UnderWine()) + " " + Quoted("KESTRANO_DRIVES=" + map) +
                        " LANG=C.UTF-8 " + Quoted(WineBinary()) + " " +
                        Quoted(KestranoAreasExe()) + " ALL; printf '[%s]' $?; exec sleep 600";
  TmuxPane pane(command, 30, columns);
  ASSERT_TRUE(pane.WaitForText("]", 120)) << pane.Capture(false);
  *screen = pane.Capture(false);
}

// On wine's console, drawn on a terminal of 80 columns, the table is cut
// to fit: "…" is one cell, as the console's own character, and no row
// runs into the next.
TEST(WindowsToolsTest, ListerTableFitsTheConsole) {
  WineDrive drive('W');
  std::string long_directory = "A VERY LONG DIRECTORY NAME FOR AN AREA OF THE BOARD";
  drive.dir().MakeDirectory(long_directory + "/SUB");
  drive.dir().Write("MWORK/FAREA.DAT",
                    MakeDatabase({{"One with a rather long name indeed",
                                   "C:\\" + long_directory + "\\SUB", "ONE.LST"},
                                  {"Two", "C:\\" + long_directory + "\\SUB", "\x80WO.LST"}}));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  std::string screen;
  ASSERT_NO_FATAL_FAILURE(ListerOnTheConsole(drive, "C=" + drive.Root(), 80, &screen));
  EXPECT_NE(screen.find("[0]"), std::string::npos) << screen;
  std::istringstream lines(screen);
  std::string line;
  bool cut = false;
  int rows = 0;
  while (std::getline(lines, line)) {
    size_t columns = 0;
    for (char c : line) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    EXPECT_LE(columns, 79u) << line;
    if (line.find("\xe2\x80\xa6") != std::string::npos) cut = true;
    // Each row whole on its line, up to its last column.
    if (line.rfind("   1  no      ", 0) == 0 || line.rfind("   2  no      ", 0) == 0) {
      ++rows;
      EXPECT_NE(line.find(".LST    \xe2\x80\xa6"), std::string::npos) << line;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      EXPECT_EQ(line.substr(line.size() - 9), "BOARD\\SUB") << line;
    }
  }
  EXPECT_TRUE(cut) << screen;
  EXPECT_EQ(rows, 2) << screen;
  // Code page 437's byte 128 as its own glyph, not as the bytes of UTF-8
  // one by one.
  EXPECT_NE(screen.find("\xc3\x87WO.LST"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\xc3\xa2"), std::string::npos) << screen;
}

// A board under a folder whose name code page 437 cannot hold: the lister
// names its host paths in their characters, in a file (UTF-8) and on
// wine's console alike.
TEST(WindowsToolsTest, ListerNamesAPathOutsideCodePage437InItsCharacters) {
  const std::string folder = "\xc5\x81ukasz";
  WineDrive drive('W');
  drive.dir().MakeDirectory(folder + "/FILES");
  drive.dir().Write(folder + "/MWORK/FAREA.DAT",
                    MakeDatabase({{"One", "C:\\FILES", "ONE.LST"}}));
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\ntype nul >\r\nrem\r\n");
  const std::string map = "C=" + drive.Root() + folder;
  const std::string drives = "Drives     C: " + drive.Root() + folder + " (KESTRANO_DRIVES)";
  const std::string area = drive.Root() + folder + "\\FILES";

  RunOptions options;
  options.working_directory = drive.dir().path();
  options.set["KESTRANO_DRIVES"] = map;
  RunResult listed = RunProgram(WineBinary(), {KestranoAreasExe(), "ALL"}, UnderWine(options));
  EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
  EXPECT_NE(listed.out.find(drives), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(area), std::string::npos) << listed.out;

  std::string screen;
  ASSERT_NO_FATAL_FAILURE(ListerOnTheConsole(drive, map, 100, &screen));
  EXPECT_NE(screen.find("[0]"), std::string::npos) << screen;
  EXPECT_NE(screen.find(drives), std::string::npos) << screen;
  EXPECT_NE(screen.find(area), std::string::npos) << screen;
}

// make-farea.exe takes its file names in any language, and writes the
// bytes make-farea writes on Linux.
TEST(WindowsToolsTest, MakeFareaExeWritesTheSameDatabaseUnderAnyFolder) {
  TempDir dir;
  std::string folder = dir.MakeDirectory("\xc5\x81ukasz \xe6\x97\xa5\xe6\x9c\xac");
  std::string areas = std::string(KESTRANO_SOURCE_DIR) + "/demo/areas.txt";
  std::filesystem::copy_file(areas, folder + "/\xc5\x81\xc3\xa1reas.txt");
  RunOptions options;
  options.working_directory = folder;
  options.set["LANG"] = "C.UTF-8";
  RunResult made = RunProgram(WineBinary(),
                              {std::string(KESTRANO_WINDOWS_DIR) + "/make-farea.exe",
                               "\xc5\x81\xc3\xa1reas.txt", "F\xc3\x85REA\xe6\x97\xa5.DAT"},
                              UnderWine(options));
  ASSERT_EQ(made.status, 0) << made.err;
  RunResult on_linux = RunProgram(KESTRANO_MAKE_FAREA_BINARY, {areas, dir.path() + "/LINUX.DAT"});
  ASSERT_EQ(on_linux.status, 0) << on_linux.err;
  std::string written = dir.Read("\xc5\x81ukasz \xe6\x97\xa5\xe6\x9c\xac/F\xc3\x85REA\xe6\x97\xa5.DAT");
  EXPECT_EQ(written.size(), 8u * 512);
  EXPECT_EQ(written, dir.Read("LINUX.DAT"));
}

// demo\run.cmd of the package, installed as the ZIP lays it out, makes the
// demo board and runs kestrano.exe on it, again and again.
TEST(WindowsToolsTest, DemoRunnerOfThePackageRunsTheDemoBoard) {
  WineDrive package('X');
  RunResult installed = RunProgram(
      KESTRANO_CMAKE_COMMAND, {"--install", KESTRANO_WINDOWS_DIR, "--prefix", package.dir().path()});
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  WineDrive demo('Y');
  RunOptions options;
  options.set["KESTRANO_DEMO_DIR"] = demo.Root();
  options.working_directory = package.dir().path();
  std::string runner = package.Root() + "demo\\run.cmd";

  RunResult all = RunProgram(WineBinary(), {"cmd", "/c", runner}, UnderWine(options));
  // Area 5's directory is missing on purpose.
  EXPECT_EQ(all.status, 1) << all.out << all.err;
  EXPECT_NE(all.out.find("Creating R&D.LST for File Area # 8 \r\nResearch & Development\r\n"),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.err.find("area 5: no such directory: C:\\BBS\\FILES\\OLDUP"), std::string::npos)
      << all.err;
  const TempDir& board = demo.dir();
  // kestrano-list made the list: the file's line, and the footer.
  std::string upload = board.Read("BBS/FILES/UPLOAD/FILES.LST");
  EXPECT_NE(upload.find("\r\nPKZ204G.EXE "), std::string::npos) << upload;
  EXPECT_NE(upload.find("\r\n2 files, "), std::string::npos) << upload;
  EXPECT_TRUE(board.Exists("BBS/FILES/NEW/NEW FILES.TXT"));
  EXPECT_TRUE(board.Exists("BBS/FILES/R&D/R&D.LST")) << all.out << all.err;
  EXPECT_TRUE(board.Exists("BBS/FILES/games/GAMES.LST"));
  EXPECT_FALSE(board.Exists("BBS/FILES/UPLOAD/FILES.BK$"));
  EXPECT_EQ(board.Read("BBS/KESTRANO.CFG"), "C:\\BBS\r\nY\r\nkestrano-list\r\ntype\r\n");

  // Words are passed on; the board is made afresh first.
  RunResult some = RunProgram(WineBinary(), {"cmd", "/c", runner + " 2 4"}, UnderWine(options));
  EXPECT_EQ(some.status, 0) << some.out << some.err;
  EXPECT_TRUE(board.Exists("BBS/FILES/UPLOAD/FILES.BK$"));
  EXPECT_FALSE(board.Exists("BBS/FILES/UPLOAD/FILES.LST"));
  EXPECT_TRUE(board.Exists("BBS/FILES/UTILS/UTILS.LST"));

  // The lister agrees on the same board.
  RunOptions on_board;
  on_board.working_directory = board.path() + "/BBS";
  on_board.set["KESTRANO_DRIVES"] = "C=" + demo.Root();
  RunResult listed = RunProgram(WineBinary(), {package.dir().path() + "/kestrano-areas.exe", "ALL"},
                                UnderWine(on_board));
  EXPECT_EQ(listed.status, 1);
  std::map<int, std::vector<std::string>> flags = AreaFlags(listed.out);
  EXPECT_EQ(flags[5], std::vector<std::string>{"no-directory"}) << listed.out;
  EXPECT_EQ(BoardFlags(listed.out), std::vector<std::string>{}) << listed.out;
}

}  // namespace
}  // namespace kestrano
