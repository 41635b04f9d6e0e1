// kestrano-list.exe under wine: the list of a directory with Windows
// names, and the demo board's lists made through cmd.exe, byte for byte
// those of this build's kestrano-list.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/demo_board.h"
#include "wine_e2e/wine_run.h"

namespace kestrano {
namespace {

std::string ListExe() { return std::string(KESTRANO_WINDOWS_DIR) + "/kestrano-list.exe"; }

// The build's Windows programs as wine sees them, on drive Z.
std::string WindowsProgramsFolder() {
  std::string folder = "Z:" + std::string(KESTRANO_WINDOWS_DIR);
  for (char& c : folder)
    if (c == '/') c = '\\';
  return folder;
}

RunResult RunListExe(const std::vector<std::string>& args, RunOptions options) {
  std::vector<std::string> all = {ListExe()};
  all.insert(all.end(), args.begin(), args.end());
  options.set["TZ"] = "UTC";
  return RunProgram(WineBinary(), all, UnderWine(options));
}

// 2026-12-25 12:00 UTC.
constexpr time_t kChristmas = 1798200000;

TEST(WindowsListTest, ListsWindowsNamesInCodePage437) {
  WineDrive drive('N');
  const TempDir& dir = drive.dir();
  const std::string long_name(80, 'N');
  struct {
    std::string name;  // on the Linux side, UTF-8, as wine shows it
    std::string bytes;
  } files[] = {
      {"ALPHA.TXT", std::string(1000, 'a')},
      {"beta.zip", "bbbbb"},
      {"Gamma Two & More.ZIP", "gg"},
      {"\xc3\xa9tude.txt", "e"},         // é: byte 130 in code page 437
      {"price \xe2\x82\xac.txt", "ee"},  // €: none in code page 437
      {long_name, "n"},
      {"files.bbs", "ALPHA.TXT  The first file\r\n  | in two lines\r\n"
                    "GONE.ZIP  not here\nbeta.zip  LF line ends\n"},
      {"FILES.LST", "the old list\r\n"},
  };
  for (const auto& file : files) {
    std::string path = dir.Write(file.name, file.bytes);
    struct timespec times[2] = {{kChristmas, 0}, {kChristmas, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  dir.MakeDirectory("SUBDIR");
  RunOptions options;
  options.working_directory = dir.path();
  options.set["KESTRANO_AREA"] = "3";
  options.set["KESTRANO_AREA_NAME"] = "Windows";
  RunResult result = RunListExe({"FILES.LST"}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.Read("FILES.LST"),
            "File area 3: Windows\r\n" + std::string(79, '=') + "\r\n" +
                "ALPHA.TXT            1,000  2026-12-25  The first file\r\n"
                "                                        in two lines\r\n"
                "beta.zip                 5  2026-12-25  LF line ends\r\n"
                "Gamma Two & More.ZIP     2  2026-12-25\r\n" +
                long_name + "\r\n" +
                "                         1  2026-12-25\r\n"
                "price ?.txt              2  2026-12-25\r\n"
                "\x82tude.txt                1  2026-12-25\r\n" +
                std::string(79, '-') + "\r\n6 files, 1,011 bytes\r\n");
  EXPECT_EQ(dir.Read("FILES.BK$"), "the old list\r\n");
  EXPECT_NE(result.err.find("1 description in files.bbs for a file that is not there"),
            std::string::npos)
      << result.err;

  // A list name that is a directory: the old backup list stays, nothing
  // is left behind.
  RunResult refused = RunListExe({"subdir"}, options);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("subdir not made in N:\\: SUBDIR is there and is no file"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(dir.Read("FILES.BK$"), "the old list\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind(".kestrano-list", 0), 0u) << entry.path();

  // The empty root of a drive, which lists no "." or "..", lists as empty.
  WineDrive empty('P');
  RunOptions in_empty;
  in_empty.working_directory = empty.dir().path();
  RunResult none = RunListExe({"--no-backup", "FILES.LST"}, in_empty);
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(empty.dir().Read("FILES.LST"), std::string(79, '-') + "\r\n0 files, 0 bytes\r\n");
}

// The demo board with kestrano-list as the first command, run by
// kestrano.exe through cmd.exe and by this build's kestrano.
TEST(WindowsListTest, DemoBoardListsAreTheLinuxBuildsBytes) {
  const char configuration[] = "C:\\BBS\r\nY\r\nkestrano-list\r\necho on >nul\r\n";
  TempDir linux_board;
  CopyDemoBoard(linux_board);
  linux_board.Write("BBS/KESTRANO.CFG", configuration);
  RunOptions on_linux = OnBoard(linux_board.path());
  on_linux.set["TZ"] = "UTC";
  RunResult linux_run = RunKestrano({"ALL"}, on_linux);

  WineDrive drive('O');
  CopyDemoBoard(drive.dir());
  drive.dir().Write("BBS/KESTRANO.CFG", configuration);
  RunOptions options = OnDrive(drive, "BBS");
  options.set["WINEPATH"] = WindowsProgramsFolder();
  options.set["TZ"] = "UTC";
  options.unset = {"COMSPEC"};
  RunResult windows_run = RunKestranoExe({"ALL"}, options);
  EXPECT_EQ(windows_run.out, linux_run.out) << windows_run.err;
  EXPECT_EQ(windows_run.status, linux_run.status) << windows_run.err;
  for (const char* list : {"BBS/FILES/UPLOAD/FILES.LST", "BBS/FILES/UTILS/UTILS.LST",
                           "BBS/FILES/games/GAMES.LST", "BBS/FILES/PROG/PROG.LST",
                           "BBS/FILES/NEW/NEW FILES.TXT", "BBS/FILES/R&D/R&D.LST"}) {
    SCOPED_TRACE(list);
    ASSERT_TRUE(drive.dir().Exists(list)) << windows_run.err;
    EXPECT_EQ(drive.dir().Read(list), linux_board.Read(list));
  }
}

}  // namespace
}  // namespace kestrano
