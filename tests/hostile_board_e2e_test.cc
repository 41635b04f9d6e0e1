// A hostile board (one restored from a backup nobody checked) run by the
// built programs: database texts that would have the commands act outside
// their area, a link out of the mapped drives, and the configured lines a
// sysop writes every day.  Each case runs kestrano on a one-area board in
// a drive map of the test's own, then kestrano-areas on the same board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/drive_board.h"
#include "support/demo_board.h"
#include "support/pty_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

// The area C:\BBS\FILES\A, and a directory outside the drives.
class HostileBoardTest : public DriveBoardTest {
 protected:
  HostileBoardTest() {
    dir_.MakeDirectory("c/BBS/FILES/A");
    outside_ = dir_.MakeDirectory("outside");
  }

  RunOptions Options() const {
    RunOptions options = InBoard();
    options.unset.push_back("COMSPEC");
    return options;
  }
  // The flag codes kestrano-areas gives the areas, one line each.
  std::string ListerFlags(int* status) {
    RunResult result = RunKestranoAreas({"--json", "ALL"}, Options());
    *status = result.status;
    std::string python = FindProgram("python3");
    if (python.empty()) return "no python3";
    RunResult read = RunProgram(
        python,
        {"-c",
         "import json, sys\n"
         "d = json.load(sys.stdin)\n"
         "for a in d['areas']:\n"
         "    print(' '.join(f['code'] for f in a['flags']), a['host_directory'])\n"},
        {.input = result.out});
    return read.out;
  }

  std::string outside_;
};

struct HostileCase {
  const char* what;
  std::string purge, first, second;
  AreaSpec area;
  std::function<void(const TempDir&)> setup;
  int status;
  std::string console_end;  // how standard output ends
  std::string err;          // a part of standard error ("": none at all)
  std::vector<std::string> kept;     // files that must still be there
  std::vector<std::string> not_made; // files that must not be there
  std::string flag;                  // kestrano-areas' code for the area
};

TEST_F(HostileBoardTest, DatabaseTextNeverActsOutsideItsArea) {
  const std::string a = "C:\\BBS\\FILES\\A";
  const HostileCase cases[] = {
      {"a relative path as the list-file name", "N", "ls -1 >", "true",
       {"Rel", a, "../../../x"}, nullptr, 1, "File Not Found - ../../../x\r\n",
       "kestrano: area 1: the list-file name is a path, not a name in the "
       "area's directory: \"../../../x\"; no command run\n",
       {}, {"x", "c/x", "c/BBS/x"}, "list-file-not-plain"},
      {"an absolute path as the list-file name", "N", "ls -1 >", "true",
       {"Abs", a, dir_.path() + "/abs"}, nullptr, 1,
       "File Not Found - " + dir_.path() + "/abs\r\n",
       "the list-file name is a path", {}, {"abs"}, "list-file-not-plain"},
      {"a DOS path for DEL as the first command", "N", "DEL", "true",
       {"Del", a, "..\\OTHER\\X.TXT"},
       [](const TempDir& dir) { dir.Write("c/BBS/FILES/OTHER/X.TXT", "keep"); }, 1,
       "File Not Found - ..\\OTHER\\X.TXT\r\n",
       "kestrano: area 1: the list-file name is a path", {"c/BBS/FILES/OTHER/X.TXT"},
       {}, "list-file-not-plain"},
      {"a drive path for DEL", "N", "DEL", "true",
       {"Cfg", a, "C:\\BBS\\KESTRANO.CFG"}, nullptr, 1,
       "File Not Found - C:\\BBS\\KESTRANO.CFG\r\n", "the list-file name is a path",
       {"c/BBS/KESTRANO.CFG"}, {}, "list-file-not-plain"},
      {"a link out of the mapped drives", "Y", "ls -1 >", "true",
       {"Up", "C:\\BBS\\UPLOAD", "FILES.LST"},
       [this](const TempDir& dir) {
         dir.Write("outside/FILES.BK$", "backup");
         ASSERT_EQ(symlink(outside_.c_str(), (board_ + "/UPLOAD").c_str()), 0);
       },
       1, "File Not Found - \r\n",
       "kestrano: area 1: C:\\BBS\\UPLOAD lies outside the mapped drives: the link " +
           board_ + "/UPLOAD leads to " + outside_ + "; not entered",
       {"outside/FILES.BK$"}, {"outside/FILES.LST"}, "outside-drives"},
      {"an empty list-file name", "N", "wc -l", "ls -1 >", {"Empty", a, ""},
       nullptr, 1, "File Not Found - \r\n",
       "kestrano: area 1: the list-file name is empty: \"\"; no command run\n", {},
       {}, "list-file-not-plain"},
      // What a sysop writes every day.
      {"an empty line 4 with the purge on", "Y", "ls -1 >", "", {"One", a, "FILES.LST"},
       [](const TempDir& dir) { dir.Write("c/BBS/FILES/A/FILES.BK$", "old"); }, 0,
       "One\r\n", "", {"c/BBS/FILES/A/FILES.LST"}, {"c/BBS/FILES/A/FILES.BK$"}, ""},
      {"cd in a line for the shell", "Y", "cd sub && ls >", "true", {"Cd", a, "A.LST"},
       [](const TempDir& dir) {
         dir.Write("c/BBS/FILES/A/sub/inner", "");
         dir.Write("c/BBS/FILES/A/FILES.BK$", "old");
       },
       0, "Cd\r\n", "", {"c/BBS/FILES/A/sub/A.LST"},
       {"c/BBS/FILES/A/A.LST", "c/BBS/FILES/A/FILES.BK$"}, ""},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(c.purge, c.first, c.second);
    Areas({c.area});
    if (c.setup) c.setup(dir_);

    RunResult result = RunKestrano({"1"}, Options());

    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_TRUE(EndsWith(result.out, c.console_end)) << result.out;
    if (c.err.empty())
      EXPECT_EQ(result.err, "");
    else
      EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    for (const std::string& file : c.kept)
      EXPECT_TRUE(dir_.Exists(file)) << file << " is gone";
    for (const std::string& file : c.not_made)
      EXPECT_FALSE(dir_.Exists(file)) << file << " is there";

    if (!HaveKestranoAreas()) continue;
    int status = -1;
    std::string flags = ListerFlags(&status);
    EXPECT_EQ(status, c.flag.empty() ? 0 : 1) << flags;
    EXPECT_EQ(flags.substr(0, flags.find(' ')), c.flag) << flags;
    unlink((board_ + "/UPLOAD").c_str());
  }
}

TEST_F(HostileBoardTest, ListerShowsWhereALinkInTheBoardLeads) {
  if (!HaveKestranoAreas()) GTEST_SKIP() << "built without kestrano-areas";
  // A link that stays inside drive C is no fault, but the lister shows
  // the directory it leads to.
  ASSERT_EQ(symlink("FILES/A", (board_ + "/NEAR").c_str()), 0);
  ASSERT_EQ(symlink(outside_.c_str(), (board_ + "/FAR").c_str()), 0);
  Configure("N", "ls -1 >", "true");
  Areas({{"Near", "C:\\BBS\\NEAR", "A.LST"}, {"Far", "C:\\BBS\\FAR", "B.LST"}});
  int status = -1;
  EXPECT_EQ(ListerFlags(&status),
            " " + board_ + "/FILES/A\noutside-drives " + outside_ + "\n");
  EXPECT_EQ(status, 1);
  RunResult run = RunKestrano({"ALL"}, Options());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(dir_.Exists("c/BBS/FILES/A/A.LST"));
  EXPECT_FALSE(dir_.Exists("outside/B.LST"));
}

TEST_F(HostileBoardTest, WithoutADriveMapALinkLeadsWhereItLeads) {
  // Drive C is "/": every directory lies in it.
  ASSERT_EQ(symlink(outside_.c_str(), (board_ + "/FAR").c_str()), 0);
  dir_.Write("c/BBS/KESTRANO.CFG", ConfigurationText(board_, "N", "ls -1 >", "true"));
  Areas({{"Far", board_ + "/FAR", "B.LST"}});
  RunOptions options = Options();
  options.set.erase("KESTRANO_DRIVES");
  options.unset.push_back("KESTRANO_DRIVES");
  RunResult run = RunKestrano({"1"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir_.Exists("outside/B.LST"));
}

TEST_F(HostileBoardTest, BoardRootThroughALinkOutOfTheDrivesIsNotEntered) {
  // The finish step goes back to the board root; a root reached through a
  // link that leaves the drives is not entered.
  dir_.MakeDirectory("outside/MWORK");
  dir_.Write("outside/KESTRANO.CFG", "");
  ASSERT_EQ(symlink(outside_.c_str(), (c_ + "/ROOT").c_str()), 0);
  dir_.Write("c/BBS/KESTRANO.CFG", ConfigurationText("C:\\ROOT", "N", "true", "true"));
  dir_.Write("outside/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\FILES\\A", "A.LST"}}));
  RunResult run = RunKestrano({"1"}, Options());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("back to the board root C:\\ROOT (line 1 of KESTRANO.CFG): C:\\ROOT lies"
                         " outside the mapped drives"),
            std::string::npos)
      << run.err;
  if (!HaveKestranoAreas()) return;
  RunResult areas = RunKestranoAreas({"ALL"}, Options());
  EXPECT_EQ(areas.status, 1);
  EXPECT_NE(areas.out.find("! board-root-outside-drives: the board root"), std::string::npos)
      << areas.out;
}

TEST_F(HostileBoardTest, MessagesShowNoC1ControlWhateverTheLocale) {
  // 0x9D 2;T 0x9C sets the title of a terminal that takes 8-bit controls;
  // 0xC4 is a box line in code page 437.
  Configure("N", "true", "true");
  Areas({{"Title", "C:\\NOPE\x9d" "2;PWNED-TITLE\x9c\xc4", "A.LST"}});
  for (const auto& [locale, shown] :
       {std::pair<std::string, std::string>{"C", "\\xC4"}, {"C.UTF-8", "\xe2\x94\x80"}}) {
    SCOPED_TRACE(locale);
    RunOptions options = Options();
    options.set["LANG"] = locale;
    options.unset.push_back("LC_ALL");
    options.unset.push_back("LC_CTYPE");
    RunResult result = RunKestrano({"1"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("C:\\NOPE\\x9D2;PWNED-TITLE\\x9C" + shown + " ("),
              std::string::npos)
        << result.err;
    // In the C locale nothing beyond ASCII at all.
    if (locale == "C") {
      for (char byte : result.err)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << result.err;
    }
  }
}

TEST_F(HostileBoardTest, DumbTerminalGetsGlyphsNeverTheBoardsControlBytes) {
  // An area name that sets xterm's window title (OSC 0), and a byte of
  // code page 437 beyond ASCII.
  Configure("N", "true", "true");
  Areas({{"\x1b]0;PWNED\x07 \xc4", "C:\\BBS\\FILES\\A", "A.LST"}});
  VtermScreen screen(25, 80);
  PtyRunOptions options;
  options.working_directory = board_;
  options.set = {{"TERM", "dumb"}, {"KESTRANO_DRIVES", "C=" + c_}};
  options.unset = {"COMSPEC"};
  PtyRunResult result = RunKestranoInPty(screen, {"1"}, options);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.written.find('\x1b'), std::string::npos);
  // ESC is the arrow glyph, as on the PC's screen; BEL beeps, as it does
  // there (alone it starts and ends no sequence).
  EXPECT_NE(result.written.find("\xe2\x86\x90]0;PWNED\a \xe2\x94\x80\r"),
            std::string::npos)
      << result.written;
}

}  // namespace
}  // namespace kestrano
