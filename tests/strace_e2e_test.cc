// What the built program asks of the file system, watched by strace: it
// reads, and never writes, creates, truncates, renames or removes a file,
// but for the one deletion it carries out itself, DEL FILES.BK$.  Only the
// program is traced, not the commands it runs, which may do as they like.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/pty_run.h"
#include "support/strace_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The first quoted argument of a traced call, unescaped as far as the
// tests need (\" and \\).
std::string QuotedArgument(const std::string& line) {
  size_t at = line.find('"');
  std::string text;
  if (at == std::string::npos) return text;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    text += line[at];
  }
  return text;
}

// The open flags of an open, openat or openat2 line.
std::string OpenFlags(const std::string& line) {
  size_t flags = line.find("flags=");  // openat2's struct
  if (flags != std::string::npos) {
    size_t end = line.find_first_of(",}", flags);
    return line.substr(flags + 6, end - flags - 6);
  }
  // The argument after the quoted path.
  size_t quote = line.find('"');
  size_t close = quote;
  for (++close; close < line.size() && line[close] != '"'; ++close)
    if (line[close] == '\\') ++close;
  size_t start = line.find_first_not_of(", ", close + 1);
  size_t end = line.find_first_of(",)", start);
  return line.substr(start, end - start);
}

bool HasFlag(const std::string& flags, const std::string& flag) {
  size_t at = 0;
  while (at <= flags.size()) {
    size_t end = flags.find('|', at);
    if (end == std::string::npos) end = flags.size();
    if (flags.compare(at, end - at, flag) == 0) return true;
    at = end + 1;
  }
  return false;
}

std::string Basename(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// What a trace of the file system calls shows.
struct FileCalls {
  std::vector<std::string> writes;   // calls that would change a file
  std::vector<std::string> deleted;  // paths of the allowed unlinks
};

// Whether `path` names a pseudo-terminal, /dev/pts/N.
bool IsPseudoTerminalName(const std::string& path) {
  const std::string prefix = "/dev/pts/";
  if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return false;
  return path.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// Sorts the calls of a trace.  Opening for reading is fine, and so is
// /dev/tty opened for reading and writing (the terminal, and then the same
// terminal under its own name when it is a pseudo-terminal); every call that
// could change a file counts as a write, whether it worked or not, except
// an unlink of FILES.BK$ (in any case), which is the program's own DEL.
FileCalls Examine(const std::string& trace) {
  static const char* const kChanging[] = {
      "creat", "truncate", "ftruncate", "fallocate", "rename", "renameat",
      "renameat2", "link", "linkat", "symlink", "symlinkat", "mkdir",
      "mkdirat", "rmdir", "mknod", "mknodat", "chmod", "fchmod", "fchmodat",
      "chown", "fchown", "lchown", "fchownat", "utime", "utimes",
      "utimensat", "futimesat", "setxattr", "lsetxattr", "fsetxattr",
      "removexattr", "lremovexattr", "fremovexattr", "copy_file_range"};
  FileCalls calls;
  for (const std::string& line : Lines(trace)) {
    size_t paren = line.find('(');
    if (paren == std::string::npos) continue;  // exit and signal lines
    std::string name = line.substr(0, paren);
    if (name == "open" || name == "openat" || name == "openat2") {
      std::string flags = OpenFlags(line);
      bool writes = HasFlag(flags, "O_WRONLY") || HasFlag(flags, "O_RDWR") ||
                    HasFlag(flags, "O_CREAT") || HasFlag(flags, "O_TRUNC") ||
                    HasFlag(flags, "O_APPEND");
      std::string path = QuotedArgument(line);
      bool terminal = (path == "/dev/tty" || IsPseudoTerminalName(path)) &&
                      !HasFlag(flags, "O_CREAT") && !HasFlag(flags, "O_TRUNC");
      if (writes && !terminal) calls.writes.push_back(line);
    } else if (name == "unlink" || name == "unlinkat") {
      std::string path = QuotedArgument(line);
      if (UpperCase(Basename(path)) == "FILES.BK$" &&
          line.find("AT_REMOVEDIR") == std::string::npos)
        calls.deleted.push_back(path);
      else
        calls.writes.push_back(line);
    } else {
      for (const char* changing : kChanging)
        if (name == changing) calls.writes.push_back(line);
    }
  }
  return calls;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class StraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = StraceUnusable();
    if (!why.empty()) GTEST_SKIP() << why;
    c_ = dir_.MakeDirectory("c");
    board_ = dir_.MakeDirectory("c/BBS");
  }

  // The environment of a traced run: the drive map and the program's own
  // interpreter.
  RunOptions Options() const {
    RunOptions options;
    options.working_directory = board_;
    options.set["KESTRANO_DRIVES"] = "C=" + c_;
    options.unset.push_back("COMSPEC");
    options.timeout_seconds = 60;
    return options;
  }
  // The program alone is traced, not the commands it starts.
  RunResult Traced(const std::string& calls, const std::vector<std::string>& args) {
    TracedRun run = RunTraced(KestranoBinary(), args, {.calls = calls}, Options());
    EXPECT_FALSE(run.result.timed_out);
    EXPECT_EQ(run.result.err.find("invalid system call"), std::string::npos) << run.result.err;
    trace_ = run.trace;
    return run.result;
  }
  const std::string& Trace() const { return trace_; }

  // The calls that name a file, and those that change a file by its
  // descriptor.
  static constexpr char kFileCalls[] =
      "%file,ftruncate,fallocate,fchmod,fchown,fsetxattr,fremovexattr,copy_file_range";

  TempDir dir_;
  std::string c_, board_, trace_;
};

TEST_F(StraceTest, FullRunWritesNoFileAndDeletesOnlyFilesBk) {
  // Two areas with a backup to purge (one spelt in lower case), a CD-ROM
  // area with one that must stay, an area whose directory is missing, and
  // commands that write the list files: the commands' writing is theirs.
  dir_.Write("c/BBS/A1/FILES.BK$", "old list");
  dir_.Write("c/BBS/A2/files.bk$", "old list");
  dir_.Write("c/BBS/A3/FILES.BK$", "on CD-ROM");
  dir_.Write("c/BBS/KESTRANO.CFG", "C:\\BBS\r\nY\r\ncp /dev/null\r\ntrue\r\n");
  dir_.Write("c/BBS/MWORK/FAREA.DAT",
             MakeDatabase({{"One", "C:\\BBS\\A1", "ONE.TXT"},
                           {"Two", "C:\\bbs\\a2", "TWO.TXT"},
                           {"Three", "C:\\BBS\\A3", "THREE.TXT", 1},
                           {"Four", "C:\\BBS\\NONE", "FOUR.TXT"}}));

  RunResult result = Traced(kFileCalls, {"ALL"});
  EXPECT_EQ(result.status, 1) << result.out << result.err;  // area 4 failed
  FileCalls calls = Examine(Trace());
  EXPECT_EQ(Joined(calls.writes), "") << Trace();
  EXPECT_EQ(calls.deleted.size(), 2u) << Joined(calls.deleted);
  EXPECT_FALSE(dir_.Exists("c/BBS/A1/FILES.BK$"));
  EXPECT_FALSE(dir_.Exists("c/BBS/A2/files.bk$"));
  EXPECT_TRUE(dir_.Exists("c/BBS/A3/FILES.BK$"));
  // The commands did run, untraced, and wrote what they liked.
  EXPECT_TRUE(dir_.Exists("c/BBS/A1/ONE.TXT"));
  EXPECT_TRUE(dir_.Exists("c/BBS/A2/TWO.TXT"));
  // The trace saw the program's own work: the configuration and the
  // database opened.
  EXPECT_NE(Trace().find("KESTRANO.CFG\", O_RDONLY"), std::string::npos) << Trace();
  EXPECT_NE(Trace().find("FAREA.DAT\", O_RDONLY"), std::string::npos) << Trace();
}

TEST_F(StraceTest, FailingRunsWriteNoFile) {
  // The usage screen, a missing configuration, a missing database, and a
  // command line that names no area.
  struct Case {
    std::vector<std::string> args;
    const char* configuration;  // nullptr: none
    int status;
  };
  const Case cases[] = {
      {{}, nullptr, 0},
      {{"1"}, nullptr, 2},
      {{"1"}, "C:\\NOWHERE\r\nY\r\ntrue\r\ntrue\r\n", 2},
      {{"ABC"}, "C:\\BBS\r\nY\r\ntrue\r\ntrue\r\n", 2},
  };
  dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS", "ONE.TXT"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::remove((board_ + "/KESTRANO.CFG").c_str());
    if (c.configuration != nullptr) dir_.Write("c/BBS/KESTRANO.CFG", c.configuration);
    RunResult result = Traced(kFileCalls, c.args);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    FileCalls calls = Examine(Trace());
    EXPECT_EQ(Joined(calls.writes), "");
    EXPECT_EQ(Joined(calls.deleted), "");
  }
}

TEST_F(StraceTest, RunInATerminalWritesNoFile) {
  // The terminal console: the controlling terminal is opened for writing,
  // and nothing else is.
  dir_.Write("c/BBS/A1/FILES.BK$", "old list");
  dir_.Write("c/BBS/KESTRANO.CFG", "C:\\BBS\r\nY\r\ntrue\r\ntrue\r\n");
  dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\A1", "ONE.TXT"}}));
  std::string trace_file = dir_.path() + "/trace";
  RunOptions options = Options();
  VtermScreen screen(25, 80);
  PtyRunResult result = RunKestranoInPty(
      screen, StraceArguments(trace_file, {.calls = kFileCalls}, KestranoBinary(), {"1"}),
      {.working_directory = options.working_directory,
       .set = options.set,
       .unset = options.unset,
       .timeout_seconds = options.timeout_seconds,
       .program = StracePath()});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0) << result.written;
  std::string trace = dir_.Read("trace");
  FileCalls calls = Examine(trace);
  EXPECT_EQ(Joined(calls.writes), "") << trace;
  EXPECT_EQ(calls.deleted.size(), 1u) << trace;
  EXPECT_NE(trace.find("\"/dev/tty\", O_RDWR"), std::string::npos) << trace;
}

TEST_F(StraceTest, ConfigurationOfAGigabyteIsReadNoFurtherThanNeeded) {
  // A sparse gigabyte after 40 KiB of text in the first line, which passes
  // the 32,767-byte limit early, or after the four lines: either way the
  // program reads no further than its four lines (and its read-ahead) need.
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {"a first line of a gigabyte", std::string(40 * 1024, 'A'),
       "File Not Found - KESTRANO.CFG", 2},
      {"four lines and a gigabyte", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n",
       "Creating ONE.TXT", 0},
  };
  dir_.Write("c/BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS", "ONE.TXT"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = open((board_ + "/KESTRANO.CFG").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
    ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
    close(fd);

    RunResult result = Traced("read,pread64,readv,preadv", {"1"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
    // Every byte the program read, from any file, its libraries included.
    uint64_t total = 0;
    for (const std::string& line : Lines(Trace())) {
      size_t equals = line.rfind(") = ");
      if (equals == std::string::npos) continue;
      long long got = std::atoll(line.c_str() + equals + 4);
      if (got > 0) total += static_cast<uint64_t>(got);
    }
    EXPECT_LT(total, uint64_t{1} << 20) << "bytes read";
  }
}

}  // namespace
}  // namespace kestrano
