// The built program given damaged boards and a hostile environment: files
// that are not files, lines and databases far beyond their limits, binary
// noise, area numbers at the edges, output that goes nowhere, a drive map
// that makes no sense.  Every run must end the way the board's failure
// rules say, in good time, without a crash, and without running anything
// the board did not ask for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/board_files.h"
#include "support/drive_board.h"
#include "support/temp_board.h"
#include "support/unprivileged.h"

namespace kestrano {
namespace {

// A COMSPEC that logs "working directory|line", and with SAY set then says
// what it ran on standard output (which may be a closed pipe by then).
const char kRecorder[] =
    "#!/bin/sh\n"
    "printf '%s|%s\\n' \"$PWD\" \"$2\" >> \"$LOG\"\n"
    "if [ -n \"$SAY\" ]; then echo \"ran $2\"; fi\n";

// A file of `length` bytes that holds only `bytes` at `offset` and reads
// as zeros everywhere else, taking no room on disk.
void WriteSparse(const std::string& path, uint64_t length,
                 const std::map<uint64_t, std::string>& bytes = {}) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0);
  for (const auto& [offset, data] : bytes)
    ASSERT_EQ(pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(data.size()));
  close(fd);
}

// The board with the area C:\BBS\AREA; COMSPEC logs every line it is
// given.
class RobustnessTest : public DriveBoardTest {
 protected:
  RobustnessTest() {
    area_ = dir_.MakeDirectory("c/BBS/AREA");
    recorder_ = dir_.WriteProgram("recorder.sh", kRecorder);
    log_ = dir_.path() + "/log";
  }

  // The commands FIRST and SECOND and the purge off unless asked.
  void Configure(const std::string& first = "FIRST",
                 const std::string& second = "SECOND",
                 const std::string& purge = "N") {
    DriveBoardTest::Configure(purge, first, second);
  }
  std::string ConfigPath() const { return board_ + "/KESTRANO.CFG"; }
  std::string DatabasePath() const { return board_ + "/MWORK/FAREA.DAT"; }

  RunOptions Options(int timeout_seconds = 30) const {
    RunOptions options = InBoard();
    options.set["COMSPEC"] = recorder_;
    options.set["LOG"] = log_;
    options.timeout_seconds = timeout_seconds;
    options.unprivileged = unprivileged_;
    return options;
  }
  RunResult Run(const std::vector<std::string>& args, int timeout_seconds = 30) {
    RunResult result = RunKestrano(args, Options(timeout_seconds));
    EXPECT_FALSE(result.timed_out) << "the run hung";
    EXPECT_FALSE(result.signalled) << "the run ended by signal " << result.status - 128;
    return result;
  }
  std::string Log() const { return dir_.Exists("log") ? dir_.Read("log") : ""; }
  // The lines the recorder logs for one area in c/BBS/AREA.
  std::string AreaLog(const std::string& list_file) const {
    return area_ + "|FIRST " + list_file + "\n" + area_ + "|SECOND " + list_file + "\n";
  }

  std::string area_, recorder_, log_;
  bool unprivileged_ = false;  // run as the unprivileged user under root
};

// ---- Files that are not what they should be ----

// Ways for a name to be there and still not be a file the program can read.
// The program must take each for a missing file, and never wait on one.
struct NotAFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

const NotAFile kNotAFile[] = {
    {"a dangling link",
     [](const std::string& path) { (void)!symlink("nowhere", path.c_str()); }},
    {"a link to itself",
     [](const std::string& path) { (void)!symlink(path.c_str(), path.c_str()); }},
    {"a link loop",
     [](const std::string& path) {
       std::string other = path + ".OTHER";
       (void)!symlink(other.c_str(), path.c_str());
       (void)!symlink(path.c_str(), other.c_str());
     }},
    // Endless NULs, which a line reader drops without end.
    {"a link to /dev/zero",
     [](const std::string& path) { (void)!symlink("/dev/zero", path.c_str()); }},
    {"a socket",
     [](const std::string& path) {
       int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       struct sockaddr_un address = {};
       address.sun_family = AF_UNIX;
       ASSERT_LT(path.size(), sizeof address.sun_path) << path;
       path.copy(address.sun_path, sizeof address.sun_path - 1);
       ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       ASSERT_EQ(listen(fd, 1), 0);
       close(fd);  // the socket file stays
     }},
};

TEST_F(RobustnessTest, ConfigurationThatIsNoReadableFileEndsTheRun) {
  Database(MakeDatabase({{"Area", "C:\\BBS\\AREA", "LIST.TXT"}}));
  for (const NotAFile& kind : kNotAFile) {
    SCOPED_TRACE(kind.name);
    std::filesystem::remove(ConfigPath());
    std::filesystem::remove(ConfigPath() + ".OTHER");
    kind.make(ConfigPath());
    RunResult result = Run({"1"}, 10);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
    EXPECT_EQ(Log(), "");
  }
}

TEST_F(RobustnessTest, DatabaseThatIsNoReadableFileEndsTheRun) {
  Configure();
  std::vector<NotAFile> kinds(std::begin(kNotAFile), std::end(kNotAFile));
  kinds.push_back({"under a file called MWORK", [this](const std::string&) {
                     std::filesystem::remove_all(board_ + "/MWORK");
                     dir_.Write("c/BBS/MWORK", "not a directory");
                   }});
  for (const NotAFile& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::filesystem::remove_all(board_ + "/MWORK");
    dir_.MakeDirectory("c/BBS/MWORK");
    kind.make(DatabasePath());
    RunResult result = Run({"1"}, 10);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(EndsWith(result.out, kNoDatabase)) << result.out;
    EXPECT_EQ(Log(), "");
  }
}

TEST_F(RobustnessTest, UnreadableFilesAreTakenForMissingOnes) {
  std::string why = UnprivilegedUserUnavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  unprivileged_ = true;
  Configure();
  Database(MakeDatabase({{"Area", "C:\\BBS\\AREA", "LIST.TXT"}}));
  dir_.Write("log", "");
  OpenToOthers(dir_.path());
  chmod(log_.c_str(), 0666);
  // Readable, the board runs: what fails below fails for the permissions.
  RunResult result = Run({"1"}, 10);
  EXPECT_EQ(Log(), AreaLog("LIST.TXT")) << result.out << result.err;
  dir_.Write("log", "");
  chmod(DatabasePath().c_str(), 0);
  result = Run({"1"}, 10);
  EXPECT_TRUE(EndsWith(result.out, kNoDatabase)) << result.out;
  chmod(ConfigPath().c_str(), 0);
  result = Run({"1"}, 10);
  EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
  EXPECT_EQ(Log(), "");
}

// ---- Lines and databases beyond their limits ----

TEST_F(RobustnessTest, ConfigurationLineOfTheLongestTextIsTakenAndOneMoreIsNot) {
  Database(MakeDatabase({{"Area", "C:\\BBS\\AREA", "LIST.TXT"}}));
  // A FirstCommand of 32,767 bytes is read whole; the area then fails
  // because no command line can be that long.
  dir_.Write("c/BBS/KESTRANO.CFG",
             "C:\\BBS\r\nN\r\n" + std::string(32767, 'A') + "\r\nSECOND\r\n");
  RunResult result = Run({"1"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(EndsWith(result.out, "File Not Found - LIST.TXT\r\n")) << result.out;
  EXPECT_EQ(result.err,
            "kestrano: area 1: the first command line: it would be 32776 bytes "
            "long, over the limit of 32767 for a text\n");
  EXPECT_EQ(Log(), "");

  dir_.Write("c/BBS/KESTRANO.CFG",
             "C:\\BBS\r\nN\r\n" + std::string(32768, 'A') + "\r\nSECOND\r\n");
  result = Run({"1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
  EXPECT_EQ(result.err, "kestrano: cannot read line 3 of KESTRANO.CFG in " + board_ +
                            ": line longer than 32767 bytes\n");
}

TEST_F(RobustnessTest, ConfigurationLineOfAGigabyteFailsAtTheLimit) {
  // 40 KiB of text, then nothing but (sparse) zeros up to a gigabyte: the
  // first line passes the limit long before the end of the file.
  WriteSparse(ConfigPath(), uint64_t{1} << 30, {{0, std::string(40 * 1024, 'A')}});
  Database(MakeDatabase({{"Area", "C:\\BBS\\AREA", "LIST.TXT"}}));
  double start = MonotonicSeconds();
  RunResult result = Run({"1"}, 20);
  EXPECT_LT(MonotonicSeconds() - start, 5) << "read on past the limit";
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
}

TEST_F(RobustnessTest, SparseDatabaseOfFourGigabytesWithAllVisitsTheLastAreaNumber) {
  Configure();
  WriteSparse(DatabasePath(), uint64_t{4} << 30);
  // 8,388,608 records, of which ALL reaches the 32,767 that area numbers
  // can name; each is all zeros, so its empty path fails the area.
  RunResult result = Run({"ALL"}, 120);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(CountOf(result.out, "File Not Found - \r\n"), 32767u);
  EXPECT_TRUE(EndsWith(result.out, "File Not Found - \r\n"));
  EXPECT_EQ(Log(), "");
}

// ---- Noise ----

TEST_F(RobustnessTest, DatabaseOfBinaryNoiseRunsNothingItDoesNotName) {
  // The program's own interpreter, the purge switch on, and 300 records of
  // noise: whatever the fields hold, only the configured commands run, and
  // no file in the board changes.
  uint64_t state = 0x9e3779b97f4a7c15ull;
  std::string noise(300 * 512, '\0');
  for (char& byte : noise) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state >> 56);
  }
  Database(noise);
  Configure("true", "true", "Y");
  dir_.Write("c/BBS/FILES.BK$", "keep: the board root is no processed area");

  auto snapshot = [this] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
      files[entry.path().string()] =
          entry.is_regular_file() ? dir_.Read(std::filesystem::relative(
                                                  entry.path(), dir_.path()))
                                  : "(not a file)";
    return files;
  };
  std::map<std::string, std::string> before = snapshot();
  RunOptions options = Options(60);
  options.unset.push_back("COMSPEC");
  options.set.erase("COMSPEC");
  RunResult result = RunKestrano({"ALL"}, options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_FALSE(result.signalled);
  EXPECT_EQ(result.status, 1);  // areas of noise fail
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RobustnessTest, ListFileNameRunsNothingWhateverTheCommandBeforeIt) {
  // The program's own interpreter hands a configured command with the
  // list-file name to the shell.  Whatever state the command leaves the
  // shell in (an open quote, a comment), a name from the database must not
  // become a command of its own, even with line feeds in it.
  struct Case {
    const char* command;
    const char* list_file;
    int status;  // the shell stops at an open quote
  };
  const Case cases[] = {
      {"echo '", "x\ntouch INJECTED\n", 1},
      {"echo \"", "x\"\ntouch INJECTED\n\"", 1},
      {"true #", "x\ntouch INJECTED\n", 0},
      {"echo", "x\ntouch INJECTED\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Configure(c.command, "true");
    Database(MakeDatabase({{"Area", "C:\\BBS\\AREA", c.list_file}}));
    RunOptions options = Options();
    options.set.erase("COMSPEC");
    options.unset.push_back("COMSPEC");
    RunResult result = RunKestrano({"1"}, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_FALSE(dir_.Exists("c/BBS/AREA/INJECTED")) << result.out << result.err;
    std::filesystem::remove(area_ + "/INJECTED");
  }
}

TEST_F(RobustnessTest, RecordsWithoutNulInAnyTextFieldFailEachArea) {
  Configure();
  std::string database = MakeDatabase(std::vector<AreaSpec>(
      5, {"Area", "C:\\BBS\\AREA", "LIST.TXT"}));
  for (int area = 1; area <= 5; ++area)
    for (FieldPlace field : {kAreaName, kAreaPath, kListFileName})
      FillFieldWithoutNul(database, area, field);
  Database(database);
  RunResult result = Run({"ALL"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(CountOf(result.out, "File Not Found - \r\n"), 5u) << result.out;
  EXPECT_EQ(result.out.find("Creating"), std::string::npos);
  EXPECT_EQ(Log(), "");
}

TEST_F(RobustnessTest, DatabaseCutShortDuringTheRunReadsAsZeros) {
  // The board's own programs may write the database while the run reads
  // it: here the first area's command empties it, and the later areas are
  // read as they now are, records of zeros.
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"},
                         {"Two", "C:\\BBS\\AREA", "TWO.TXT"},
                         {"Three", "C:\\BBS\\AREA", "THREE.TXT"}}));
  std::string cutter = dir_.WriteProgram(
      "cutter.sh", "#!/bin/sh\n: > \"$DATABASE\"\nprintf '%s\\n' \"$2\" >> \"$LOG\"\n");
  RunOptions options = Options();
  options.set["COMSPEC"] = cutter;
  options.set["DATABASE"] = DatabasePath();
  RunResult result = RunKestrano({"1", "3"}, options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Log(), "FIRST ONE.TXT\nSECOND ONE.TXT\n");
  EXPECT_EQ(CountOf(result.out, "File Not Found - ONE.TXT\r\n"), 2u) << result.out;
}

TEST_F(RobustnessTest, WorkingDirectoryRemovedBeforeTheStart) {
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"}}));
  std::string gone = dir_.MakeDirectory("c/GONE");
  RunResult result = RunProgram(
      "/bin/sh", {"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$0\" 1", KestranoBinary(), gone},
      Options(10));
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_TRUE(EndsWith(result.out, kNoConfig)) << result.out;
}

// ---- Area numbers at the edges ----

TEST_F(RobustnessTest, AreaNumbersAtTheEdgesOfTheirRange) {
  Configure();
  // 32,768 records: zeros but for real areas at 32,767 and 32,768.
  const uint64_t last = 32767;
  WriteSparse(DatabasePath(), 32768 * 512,
              {{(last - 1) * 512, MakeRecord({"Last", "C:\\BBS\\AREA", "L32767.TXT"})},
               {last * 512, MakeRecord({"Beyond", "C:\\BBS\\AREA", "L32768.TXT"})}});
  struct Case {
    std::vector<std::string> args;
    std::string log;      // what the recorder logs
    std::string out_end;  // how the output ends after the banner ("": nothing)
    size_t zero_records;  // areas that fail for their empty path
    int status;
  };
  const Case cases[] = {
      {{"32767"}, AreaLog("L32767.TXT"), "Last\r\n", 0, 0},
      {{"32766", "32767"}, AreaLog("L32767.TXT"), "Last\r\n", 1, 1},
      {{"&H7FFF", "32767"}, AreaLog("L32767.TXT"), "Last\r\n", 0, 0},
      {{"32768"}, "", kNoDatabase, 0, 2},
      {{"32767", "32768"}, "", kNoDatabase, 0, 2},
      {{"-32768"}, "", kNonNumeric, 0, 2},
      {{"-32768", "-32767"}, "", kNonNumeric, 0, 2},
      {{"-32768", "32767"}, "", kNonNumeric, 0, 2},
      {{"32767", "-32768"}, "", "", 0, 0},  // an empty range
      // ALL goes up to 32,767 and no further.
      {{"ALL"}, AreaLog("L32767.TXT"), "Last\r\n", 32766, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::filesystem::remove(log_);
    RunResult result = Run(c.args, 60);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(CountOf(result.out, "File Not Found - \r\n"), c.zero_records);
    if (c.out_end.empty())
      EXPECT_EQ(CountOf(result.out, "\r\n"), 3u) << result.out;  // the banner
    else
      EXPECT_TRUE(EndsWith(result.out, c.out_end))
          << result.out.substr(result.out.size() - std::min<size_t>(result.out.size(), 300));
  }
}

// ---- Output that goes nowhere ----

TEST_F(RobustnessTest, ClosedStandardStreamsDoNotStopTheRun) {
  // With its standard streams closed, the files the program opens take
  // their numbers: output must still go nowhere rather than into them.
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"},
                         {"Two", "C:\\BBS\\AREA", "TWO.TXT"}}));
  std::string database = dir_.Read("c/BBS/MWORK/FAREA.DAT");
  for (const char* closing : {">&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closing);
    std::filesystem::remove(log_);
    RunResult result = RunProgram(
        "/bin/sh",
        {"-c", std::string("exec \"$0\" \"$@\" ") + closing, KestranoBinary(), "1", "2"},
        Options());
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(Log(), AreaLog("ONE.TXT") + AreaLog("TWO.TXT"));
    EXPECT_EQ(dir_.Read("c/BBS/MWORK/FAREA.DAT"), database);
  }
}

TEST_F(RobustnessTest, BrokenPipeDoesNotStopTheRun) {
  Configure();
  std::vector<AreaSpec> areas;
  std::string expected;
  for (int i = 1; i <= 40; ++i) {
    std::string list = "LIST" + std::to_string(i) + ".TXT";
    areas.push_back({"Area " + std::to_string(i), "C:\\BBS\\AREA", list});
    expected += AreaLog(list);
  }
  Database(MakeDatabase(areas));
  // head takes the first line and goes; every later write of the program
  // (and of the commands) meets a pipe with no reader.
  RunOptions options = Options();
  options.set["SAY"] = "1";
  RunResult result = RunProgram(
      "/bin/sh",
      {"-c", "{ \"$0\" ALL; echo \"status $?\" >&2; } | head -n 1", KestranoBinary()},
      options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.out, "Kestrano Version 1.0 by Tamsvold\r\n");
  // The program ends in order, never by SIGPIPE.  A recorder whose output
  // finds the pipe without a reader ends by SIGPIPE itself, which makes
  // its area fail, and says so.
  std::string rest = result.err;
  const std::string pipe_end = " command ended by signal 13 (Broken pipe)\n";
  for (size_t line = rest.find(pipe_end); line != std::string::npos;
       line = rest.find(pipe_end)) {
    size_t start = rest.rfind("kestrano: area ", line);
    ASSERT_NE(start, std::string::npos) << result.err;
    rest.erase(start, line + pipe_end.size() - start);
  }
  EXPECT_TRUE(rest == "status 0\n" || rest == "status 1\n") << result.err;
  EXPECT_EQ(rest == "status 1\n", rest.size() != result.err.size()) << result.err;
  EXPECT_EQ(Log(), expected);
}

// ---- A command line and an environment beyond the ordinary ----

TEST_F(RobustnessTest, CommandLineFarBeyondItsLimitIsCut) {
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"},
                         {"Two", "C:\\BBS\\AREA", "TWO.TXT"}}));
  // Only the first 126 bytes of the command tail count: the 2 is the 126th
  // byte in the first case, the 127th in the second.
  struct Case {
    std::vector<std::string> args;
    std::string log;
    int status = 0;
  };
  const Case cases[] = {
      {{std::string(123, ' ') + "1", "2"}, AreaLog("ONE.TXT") + AreaLog("TWO.TXT")},
      {{std::string(124, ' ') + "1", "2"}, AreaLog("ONE.TXT")},
      {std::vector<std::string>(5000, "1"), AreaLog("ONE.TXT")},
      {{std::string(100000, '9')}, "", 2},  // 126 nines: out of range
  };
  for (const Case& c : cases) {
    std::filesystem::remove(log_);
    RunResult result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(RobustnessTest, EmptyEnvironmentStillRuns) {
  // No PATH, HOME, TERM or PWD: only the drive map and the recorder.
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"}}));
  RunResult result = RunProgram(
      "/usr/bin/env",
      {"-i", "KESTRANO_DRIVES=C=" + c_, "COMSPEC=" + recorder_, "LOG=" + log_,
       KestranoBinary(), "1"},
      Options());
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Log(), AreaLog("ONE.TXT"));
}

TEST_F(RobustnessTest, ComspecThatNamesNothingToRunFailsEachArea) {
  // (A missing program, a directory and a file without run permission are
  // in the whole-run tests of the interpreter.)
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"},
                         {"Two", "C:\\BBS\\AREA", "TWO.TXT"}}));
  for (const char* comspec : {"", "/dev/null", "."}) {
    SCOPED_TRACE(comspec);
    RunOptions options = Options(10);
    options.set["COMSPEC"] = comspec;
    RunResult result = RunKestrano({"1", "2"}, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(CountOf(result.out, "File Not Found - ONE.TXT\r\n"), 1u) << result.out;
    EXPECT_TRUE(EndsWith(result.out, "File Not Found - TWO.TXT\r\n")) << result.out;
  }
}

// ---- A drive map that makes no sense ----

TEST_F(RobustnessTest, MalformedDriveMapEntriesAreReportedAndIgnored) {
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"}}));
  RunOptions options = Options();
  options.set["KESTRANO_DRIVES"] =
      "junk;C=" + c_ + ";7=/tmp;CD=/tmp;D=relative;E=;=/tmp;C=/tmp";
  RunResult result = RunKestrano({"1"}, options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  // One line for each of the seven bad entries, and the run as if they
  // were not there.
  EXPECT_EQ(CountOf(result.err, "\n"), 7u) << result.err;
  EXPECT_EQ(Log(), AreaLog("ONE.TXT"));
  EXPECT_TRUE(EndsWith(result.out, "One\r\n")) << result.out;
}

TEST_F(RobustnessTest, DriveMapWithNoUsableEntryStillEndsInOrder) {
  Configure();
  Database(MakeDatabase({{"One", "C:\\BBS\\AREA", "ONE.TXT"}}));
  for (const char* map : {"junk", ";;;", "=", "C", "\x01=\xff", "C=relative"}) {
    SCOPED_TRACE(map);
    RunOptions options = Options(10);
    options.set["KESTRANO_DRIVES"] = map;
    RunResult result = RunKestrano({"1"}, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_FALSE(result.signalled);
    EXPECT_EQ(result.status, 2);
    // Drive C falls back to the host's root, where C:\BBS is not.
    EXPECT_TRUE(EndsWith(result.out, kNoDatabase)) << result.out;
  }
}

}  // namespace
}  // namespace kestrano
