// How the built program starts the commands of its areas, seen from the
// commands: the signal mask and dispositions they start with, how a plain
// command is found on PATH, the environment they get (PWD naming each
// directory as the drive map spells it), and the program's own messages in
// order with its output.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

// The value of a "Name:\tvalue" line of a /proc status file, or "(none)".
std::string StatusField(const std::string& status, const std::string& name) {
  std::istringstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0)
      return line.substr(line.find_first_not_of(":\t ", name.size()));
  return "(none)";
}

// A signal set as /proc shows it: 16 hexadecimal digits.
std::string SetText(const std::vector<int>& signals) {
  unsigned long long bits = 0;
  for (int s : signals) bits |= 1ULL << (s - 1);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", bits);
  return text;
}

// The entries of a NUL-separated environment.
std::vector<std::string> Entries(const std::string& environment) {
  std::vector<std::string> entries;
  std::istringstream in(environment);
  std::string entry;
  while (std::getline(in, entry, '\0')) entries.push_back(entry);
  return entries;
}

class CommandStartTest : public ::testing::Test {
 protected:
  CommandStartTest() {
    c_ = dir_.MakeDirectory("c");
    board_ = dir_.MakeDirectory("c/BBS");
  }
  void Configure(const std::string& first, const std::string& second) {
    dir_.Write("c/BBS/KESTRANO.CFG", ConfigurationText("C:\\BBS", "N", first, second));
  }
  void Areas(const std::vector<AreaSpec>& areas) {
    dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase(areas));
  }
  // Runs kestrano in C:\BBS with the program's own interpreter.
  RunResult RunOwn(const std::vector<std::string>& args, RunOptions options = {}) {
    if (options.working_directory.empty()) options.working_directory = board_;
    if (options.set.count("KESTRANO_DRIVES") == 0) options.set["KESTRANO_DRIVES"] = "C=" + c_;
    options.unset.push_back("COMSPEC");
    RunResult result = RunKestrano(args, options);
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  TempDir dir_;
  std::string c_, board_;
};

TEST_F(CommandStartTest, CommandsStartWithTheStartMaskAndNothingCaughtOrIgnored) {
  // The program catches SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGPIPE, and
  // holds every signal back while it starts a command: the command gets
  // none of that.  What was blocked or ignored
  // when the program started stays so.
  struct Case {
    const char* name;
    std::vector<int> blocked, ignored;
  };
  const Case cases[] = {{"nothing at start", {}, {}},
                        {"some at start", {SIGUSR1, SIGWINCH}, {SIGQUIT, SIGHUP}}};
  dir_.MakeDirectory("c/BBS/FILES/A1");
  // Started directly, cp copies its own status into the area's directory.
  Configure("cp /proc/self/status", "true");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "STATUS"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((c_ + "/BBS/FILES/A1/STATUS").c_str());
    RunResult result = RunOwn({"1"}, {.blocked_signals = c.blocked, .ignored_signals = c.ignored});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string status = dir_.Read("c/BBS/FILES/A1/STATUS");
    EXPECT_EQ(StatusField(status, "SigBlk"), SetText(c.blocked)) << status;
    EXPECT_EQ(StatusField(status, "SigIgn"), SetText(c.ignored)) << status;
    EXPECT_EQ(StatusField(status, "SigCgt"), SetText({})) << status;
  }
}

TEST_F(CommandStartTest, PlainCommandIsLookedForOnPathAsTheCLibraryLooks) {
  // Says which program started it ("kestrano" when started directly) and
  // by which name.
  const std::string script =
      "#!/bin/sh\nprintf '%s %s\\n' \"$(cat /proc/$PPID/comm)\" \"$0\" >> \"$1\"\n";
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A2");
  // One on PATH that may not be run comes first and is passed over.
  dir_.Write("denied/kestrano-test-starter", script);
  std::string allowed = dir_.WriteProgram("allowed/kestrano-test-starter", script);
  // An empty entry of PATH is the working directory: area 2's own.
  std::string here = dir_.WriteProgram("c/BBS/FILES/A2/kestrano-test-here", script);
  Configure("kestrano-test-starter", "kestrano-test-here");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "LOG"}, {"Two", "C:\\BBS\\FILES\\A2", "LOG"}});
  RunOptions options;
  options.set["PATH"] = dir_.path() + "/denied:" + dir_.path() + "/allowed::/usr/bin:/bin";
  RunResult result = RunOwn({"1", "2"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A1/LOG"), "kestrano " + allowed + "\n");
  EXPECT_EQ(dir_.Read("c/BBS/FILES/A2/LOG"),
            "kestrano " + allowed + "\nkestrano kestrano-test-here\n");
  // Area 1 has no kestrano-test-here: the shell was asked and said so.
  EXPECT_NE(result.err.find("kestrano-test-here: not found"), std::string::npos) << result.err;
  EXPECT_TRUE(EndsWith(result.err,
                       "\nkestrano: area 1: the second command ended with status 127\n"))
      << result.err;
}

TEST_F(CommandStartTest, CommandsGetTheEnvironmentWithPwdNamingEachDirectoryEntered) {
  // Drive C is given through a link: PWD keeps the drive map's spelling,
  // which no getcwd would give, on every change of directory and of drive.
  std::string d = dir_.MakeDirectory("d");
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A3");
  dir_.MakeDirectory("d/AREA2");
  std::string link = dir_.path() + "/clink";
  ASSERT_EQ(symlink(c_.c_str(), link.c_str()), 0);
  Configure("cp /proc/self/environ", "true");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "ENV"},
         {"Two", "D:\\AREA2", "ENV"},
         {"Three", "C:\\BBS\\FILES\\A3", "ENV"}});
  RunOptions options;
  options.set["KESTRANO_DRIVES"] = "C=" + link + ";D=" + d;
  options.set["KESTRANO_TEST_MARK"] = "a=b c";
  // Area entries the program was given itself never reach a command.
  options.set["KESTRANO_AREA"] = "99";
  options.set["KESTRANO_LIST_FILE"] = "STALE.LST";
  options.working_directory = link + "/BBS";
  RunResult result = RunOwn({"1", "3"}, options);
  ASSERT_EQ(result.status, 0) << result.err;

  // The area's own entries first, then everything else as the program got
  // it, in the same order.
  std::vector<std::string> inherited;
  for (const std::string& entry : ChildEnvironment(options.set, {"COMSPEC"}))
    if (entry.compare(0, 4, "PWD=") != 0 && entry.compare(0, 14, "KESTRANO_AREA=") != 0 &&
        entry.compare(0, 19, "KESTRANO_LIST_FILE=") != 0)
      inherited.push_back(entry);
  struct Visited {
    const char* file;
    std::string directory;
    std::vector<std::string> area;
  };
  const Visited areas[] = {
      {"c/BBS/FILES/A1/ENV", link + "/BBS/FILES/A1",
       {"KESTRANO_AREA=1", "KESTRANO_AREA_NAME=One",
        "KESTRANO_AREA_PATH=C:\\BBS\\FILES\\A1", "KESTRANO_LIST_FILE=ENV"}},
      {"d/AREA2/ENV", d + "/AREA2",
       {"KESTRANO_AREA=2", "KESTRANO_AREA_NAME=Two", "KESTRANO_AREA_PATH=D:\\AREA2",
        "KESTRANO_LIST_FILE=ENV"}},
      {"c/BBS/FILES/A3/ENV", link + "/BBS/FILES/A3",
       {"KESTRANO_AREA=3", "KESTRANO_AREA_NAME=Three",
        "KESTRANO_AREA_PATH=C:\\BBS\\FILES\\A3", "KESTRANO_LIST_FILE=ENV"}}};
  for (const Visited& visited : areas) {
    SCOPED_TRACE(visited.file);
    std::vector<std::string> others, pwds;
    for (const std::string& entry : Entries(dir_.Read(visited.file)))
      (entry.compare(0, 4, "PWD=") == 0 ? pwds : others).push_back(entry);
    EXPECT_EQ(pwds, std::vector<std::string>{"PWD=" + visited.directory});
    std::vector<std::string> expected = visited.area;
    expected.insert(expected.end(), inherited.begin(), inherited.end());
    EXPECT_EQ(others, expected);
  }
}

TEST_F(CommandStartTest, MessagesOnStandardErrorComeInOrderWithTheOutput) {
  // Both streams into one pipe: the program's output is never held back
  // past what it reports itself.
  dir_.MakeDirectory("c/BBS/FILES/A1");
  dir_.MakeDirectory("c/BBS/FILES/A3");
  dir_.Write("c/BBS/KESTRANO.CFG", "C:\\BBS\r\nY\r\ntrue\r\ntrue\r\n");
  Areas({{"One", "C:\\BBS\\FILES\\A1", "F1.TXT"},
         {"Two", "C:\\BBS\\FILES\\A2", "F2.TXT"},
         {"Three", "C:\\BBS\\FILES\\A3", "F3.TXT"}});
  RunOptions options;
  options.working_directory = board_;
  options.set["KESTRANO_DRIVES"] = "C=" + c_;
  options.unset.push_back("COMSPEC");
  RunResult result = RunProgram("/bin/sh", {"-c", "exec \"$0\" 1 3 2>&1", KestranoBinary()},
                                options);
  EXPECT_EQ(result.status, 1);
  size_t banner_end = result.out.find("warranty given\r\n");
  ASSERT_NE(banner_end, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(banner_end + 16),
            "\r\nCreating F1.TXT for File Area # 1 \r\nOne\r\n"
            "kestrano: area 1: FILES.BK$: not found, nothing to delete\n"
            "kestrano: area 2: no such directory: C:\\BBS\\FILES\\A2 (" + c_ +
                "/BBS/FILES/A2)\n"
            "File Not Found - F1.TXT\r\n"
            "\r\nCreating F3.TXT for File Area # 3 \r\nThree\r\n"
            "kestrano: area 3: FILES.BK$: not found, nothing to delete\n");
}

}  // namespace
}  // namespace kestrano
