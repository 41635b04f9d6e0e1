// What one more area costs the built program itself, watched by strace
// (the program only, not the commands it starts): the same few system
// calls for every area, and not a byte more memory however many areas a
// run visits.  Each figure is the difference between two runs of
// different length, so what the program does once drops out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/pty_run.h"
#include "support/strace_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTRANO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANO_SANITIZED 1
#endif
#endif

namespace kestrano {
namespace {

class AreaCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef KESTRANO_SANITIZED
    GTEST_SKIP() << "a sanitized build calls and allocates for its checks";
#endif
    std::string why = StraceUnusable();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  // A board of `areas` areas in a directory of its own, each with its own
  // directory (and a FILES.BK$ in it with `purge`), each area's list file
  // `list_file`, there already from an earlier run unless it is empty.
  // Returns drive C.
  std::string MakeBoard(int areas, const std::string& first, const std::string& second,
                        bool purge, const std::string& list_file) {
    std::string drive = dir_.path() + "/b";
    drive += std::to_string(areas);
    drive += "/c";
    std::string board = drive.substr(dir_.path().size() + 1) + "/BBS";
    std::string configuration = "C:\\BBS\r\n";
    configuration += purge ? "Y\r\n" : "N\r\n";
    configuration += first;
    configuration += "\r\n";
    configuration += second;
    configuration += "\r\n";
    dir_.Write(board + "/KESTRANO.CFG", configuration);
    std::vector<AreaSpec> specs;
    for (int i = 1; i <= areas; ++i) {
      std::string name = "A";
      name += std::to_string(i);
      std::string directory = dir_.MakeDirectory(board + "/FILES/" + name);
      std::string relative = directory.substr(dir_.path().size() + 1);
      if (purge) dir_.Write(relative + "/FILES.BK$", "");
      if (!list_file.empty()) dir_.Write(relative + "/" + list_file, "");
      specs.push_back({"Area " + std::to_string(i), "C:\\BBS\\FILES\\" + name, list_file});
    }
    dir_.Write(board + "/MWORK/FAREA.DAT", MakeDatabase(specs));
    return drive;
  }

  // Runs kestrano ALL on the board of drive `c` under strace, output
  // redirected, with the program's own interpreter, and counts its system
  // calls by name.
  std::map<std::string, long> TraceRun(const std::string& c) {
    RunOptions options;
    options.working_directory = c + "/BBS";
    options.set["KESTRANO_DRIVES"] = "C=" + c;
    options.unset.push_back("COMSPEC");
    options.timeout_seconds = 60;
    TracedRun run = RunTraced(KestranoBinary(), {"ALL"}, {}, options);
    EXPECT_FALSE(run.result.timed_out);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    return Counted(run.trace);
  }

  // The same on a pseudo-terminal that answers at once; each ioctl is
  // counted under its request's name as well ("ioctl TCGETS").
  std::map<std::string, long> TraceTerminalRun(const std::string& c) {
    std::string trace_file = c + "/trace";
    VtermScreen screen(25, 80);
    PtyRunResult result = RunKestranoInPty(
        screen, StraceArguments(trace_file, {}, KestranoBinary(), {"ALL"}),
        {.working_directory = c + "/BBS",
         .set = {{"KESTRANO_DRIVES", "C=" + c}},
         .unset = {"COMSPEC"},
         .timeout_seconds = 60,
         .program = StracePath()});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0) << result.written;
    std::ifstream in(trace_file);
    std::stringstream trace;
    trace << in.rdbuf();
    std::map<std::string, long> calls = Counted(trace.str());
    std::istringstream lines(trace.str());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("ioctl(", 0) != 0) continue;
      size_t from = line.find(", ");
      size_t to = line.find_first_of(",)", from + 2);
      if (from != std::string::npos && to != std::string::npos)
        ++calls["ioctl " + line.substr(from + 2, to - from - 2)];
    }
    return calls;
  }

  static std::map<std::string, long> Counted(const std::string& trace) {
    std::map<std::string, long> calls;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
      size_t paren = line.find('(');
      if (paren == std::string::npos || paren == 0) continue;  // signals, exit
      ++calls[line.substr(0, paren)];
    }
    return calls;
  }

  static long Sum(const std::map<std::string, long>& calls,
                  std::initializer_list<const char*> names) {
    long sum = 0;
    for (const char* name : names) {
      auto found = calls.find(name);
      if (found != calls.end()) sum += found->second;
    }
    return sum;
  }

  TempDir dir_;
};

TEST_F(AreaCostTest, EachAreaTakesTheSameFewSystemCalls) {
  std::string run = FindProgram("true");
  ASSERT_FALSE(run.empty());
  constexpr int kFew = 10, kMore = 40, kAreas = kMore - kFew;
  std::map<std::string, long> few = TraceRun(MakeBoard(kFew, run, run, true, "FILES.BBS"));
  std::map<std::string, long> more =
      TraceRun(MakeBoard(kMore, run, run, true, "FILES.BBS"));
  auto per_area = [&](std::initializer_list<const char*> names) {
    long difference = Sum(more, names) - Sum(few, names);
    EXPECT_EQ(difference % kAreas, 0) << "not the same for every area";
    return difference / kAreas;
  };
  // The record, the directory (and where it lies), the report in one
  // write, the two commands with one look each at the list file (there as
  // written), and the deletion with one look at the file.
  EXPECT_EQ(per_area({"pread64", "pread", "read"}), 1);
  EXPECT_EQ(per_area({"chdir"}), 1);
  // With a drive map, one look from inside the directory that it lies in a
  // drive, its links resolved.
  EXPECT_EQ(per_area({"getcwd"}), 1);
  EXPECT_EQ(per_area({"write", "writev"}), 1);
  EXPECT_EQ(per_area({"vfork", "fork", "clone", "clone3"}), 2);
  EXPECT_EQ(per_area({"wait4", "waitid"}), 2);
  EXPECT_EQ(per_area({"newfstatat", "fstatat64", "stat", "lstat", "statx", "access",
                      "faccessat", "faccessat2", "openat", "getdents64"}),
            3);
  EXPECT_EQ(per_area({"unlink", "unlinkat"}), 1);
  // No signal disposition or mask is switched around a command, and no
  // memory is asked for.
  EXPECT_EQ(per_area({"rt_sigaction"}), 0);
  EXPECT_EQ(per_area({"rt_sigprocmask"}), 0);
  EXPECT_EQ(per_area({"brk", "mmap", "munmap", "mremap"}), 0);
  // Besides, nothing.
  long all = 0;
  for (const auto& [name, count] : more) all += count;
  for (const auto& [name, count] : few) all -= count;
  EXPECT_EQ(all, 12L * kAreas);
}

TEST_F(AreaCostTest, OnATerminalCommandsThatLeaveItAloneCostNoQuestion) {
  // Commands that print nothing: the terminal is not asked where the
  // cursor is after them, so no input mode is changed and nothing is read
  // from it.
  std::string run = FindProgram("true");
  ASSERT_FALSE(run.empty());
  constexpr int kFew = 10, kMore = 40, kAreas = kMore - kFew;
  std::map<std::string, long> few =
      TraceTerminalRun(MakeBoard(kFew, run, run, true, "FILES.BBS"));
  std::map<std::string, long> more =
      TraceTerminalRun(MakeBoard(kMore, run, run, true, "FILES.BBS"));
  std::map<std::string, long> per_area;
  long all = 0;
  for (const auto& [name, count] : more) {
    auto found = few.find(name);
    long difference = count - (found == few.end() ? 0 : found->second);
    EXPECT_EQ(difference % kAreas, 0) << name << ": not the same for every area";
    if (difference != 0) per_area[name] = difference / kAreas;
    if (name.rfind("ioctl ", 0) != 0) all += difference;
  }
  std::string shown;
  for (const auto& [name, count] : per_area) shown += name + " " + std::to_string(count) + "\n";
  SCOPED_TRACE(shown);
  for (const auto& [name, count] : per_area) {
    EXPECT_EQ(name.find("TCGETS"), std::string::npos);
    EXPECT_EQ(name.find("TCSETS"), std::string::npos);
  }
  EXPECT_EQ(per_area["poll"], 0);
  // After each command: the window size, the watch of the terminal (one
  // read that finds nothing) and whether whole lines of keys wait.  Once
  // the report is written, its own mark on the watch is taken out (a read
  // that finds it).
  EXPECT_EQ(per_area["ioctl TIOCGWINSZ"], 2);
  EXPECT_EQ(per_area["ioctl FIONREAD"], 2);
  EXPECT_EQ(per_area["read"], 3);
  EXPECT_EQ(per_area["pread64"] + per_area["pread"], 1);
  // The report, the cursor hidden and shown again, in one write.
  EXPECT_EQ(per_area["write"] + per_area["writev"], 1);
  // Each command in the terminal's foreground, and the foreground taken
  // back after it with SIGTTOU held.
  EXPECT_EQ(per_area["ioctl TIOCGPGRP"], 2);
  EXPECT_EQ(per_area["ioctl TIOCSPGRP"], 2);
  EXPECT_EQ(per_area["rt_sigprocmask"], 4);
  // Besides, what the redirected run does (12, with the drive map the
  // test board has).
  EXPECT_EQ(all, 27L * kAreas);
}

TEST_F(AreaCostTest, MemoryDoesNotGrowWithTheNumberOfAreas) {
  // Many directories entered, nothing started (empty commands, which are
  // no commands): the heap of a run of ten times the areas asks the system
  // for no more memory.  (A leak of a few dozen bytes an area would need
  // more after a few thousand areas.)
  constexpr int kFew = 300, kMore = 3000;
  std::map<std::string, long> few =
      TraceRun(MakeBoard(kFew, "", "", false, "FILES.BBS"));
  std::map<std::string, long> more =
      TraceRun(MakeBoard(kMore, "", "", false, "FILES.BBS"));
  EXPECT_EQ(Sum(more, {"brk", "mmap", "mremap"}), Sum(few, {"brk", "mmap", "mremap"}));
}

}  // namespace
}  // namespace kestrano
