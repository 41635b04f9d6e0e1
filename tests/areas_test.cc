// kestrano-areas, the built tool, run on real boards: the demo board and
// boards made in a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/area_database.h"
#include "support/board.h"
#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

using FlagMap = std::map<int, std::vector<std::string>>;

// The areas listed in the table of a text report, each with the codes of
// the flags beneath it.
FlagMap FlagsByArea(const std::string& report) {
  // The map and the area counter persist across rows: a number row sets the area, and the flag
  // rows beneath it are filed under that area until the next number row. A flag row ahead of any
  // number row would land under area 0, which no expected map holds.
  FlagMap flags;
  std::istringstream lines(report);
  std::string line;
  bool in_table = false;
  int area = 0;
  while (std::getline(lines, line)) {
    // The result is npos for an empty or all-blank line, so each branch that indexes with it tests
    // that first.
    size_t start = line.find_first_not_of(' ');
    // Calling rfind with position 0 tests for a prefix. What stands before the header is skipped,
    // and the first empty line after it ends the table, so the summary line is not taken for a
    // row.
    if (line.rfind("Area  CD-ROM  Dir  Name", 0) == 0) {
      in_table = true;
    } else if (!in_table) {
      continue;
    } else if (line.empty()) {
      break;
    } else if (start != std::string::npos && start > 0 &&
               line.compare(start, 2, "! ") == 0 &&
               line.find(": ", start) != std::string::npos) {
      // The code lies between "! " and the first ": " after it. With four blanks before "!
      // no-directory: ...", start is 4 and the colon is at 18, so 18 - 4 - 2 = 12 characters are
      // taken from position 6.
      flags[area].push_back(
          line.substr(start + 2, line.find(": ", start) - start - 2));
    } else if (start != std::string::npos && std::isdigit(static_cast<unsigned char>(line[start]))) {
      // stoi stops at the first character that is not a digit, so the other columns of the row
      // need no parsing here.
      area = std::stoi(line.substr(start));
      // Indexing alone creates the entry, so an area without flags still appears, with an empty
      // list. Tests compare whole maps and rely on that.
      flags[area];
    } else {
      ADD_FAILURE() << "not a row of the table: " << line;
    }
  }
  return flags;
}

// What a script finds in the JSON report: one line per area, its number
// and its flag codes, then `extra` lines.
std::string ReadJsonWithPython(const std::string& json,
                               const std::string& extra = "") {
  std::string python = FindProgram("python3");
  if (python.empty()) return "no python3";
  // The script is passed with -c because standard input carries the JSON. The extra lines run
  // after the loop at the top level, so they can use d, json and sys.
  std::string script =
      "import json, sys\n"
      "d = json.load(sys.stdin)\n"
      "for a in d['areas']:\n"
      "    print(a['number'], ','.join(f['code'] for f in a['flags']))\n" +
      extra;
  RunResult result = RunProgram(python, {"-c", script}, {.input = json});
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// Writes a map in the form the Python script prints, so the two can be compared as strings. An
// area without flags becomes "1 " with a trailing blank, just as print(1, '') gives. The map runs
// in ascending order, so the JSON must list its areas that way too.
std::string FlagLines(const FlagMap& flags) {
  std::string lines;
  for (const auto& [area, codes] : flags) {
    lines += std::to_string(area) + " ";
    for (size_t i = 0; i < codes.size(); ++i)
      lines += (i == 0 ? "" : ",") + codes[i];
    lines += "\n";
  }
  return lines;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on.
#define SKIP_WITHOUT_TOOLS()                                            \
  if (!HaveKestranoAreas() || !HaveDemoBoard())                         \
  GTEST_SKIP() << "built without kestrano-areas or the demo board"

TEST(AreasTest, DemoBoardFlagsOnlyItsMissingDirectory) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  CopyDemoBoard(dir);
  RunResult result = RunKestranoAreas({"ALL"}, OnBoard(dir.path()));
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.err, "");
  FlagMap expected = {{1, {}}, {2, {}}, {3, {}}, {4, {}},
                      {5, {"no-directory"}}, {6, {}}, {7, {}}, {8, {}}};
  EXPECT_EQ(FlagsByArea(result.out), expected) << result.out;
  EXPECT_NE(result.out.find(
                "\n8 areas (1 to 8): 7 to run, 1 CD-ROM area passed over; "
                "1 flagged: area 5.\n"),
            std::string::npos)
      << result.out;

  // The JSON run is held to the same expected map as the text run, so the two formats cannot drift
  // apart unnoticed.
  RunResult json = RunKestranoAreas({"--json", "ALL"}, OnBoard(dir.path()));
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(ReadJsonWithPython(json.out,
                               "print([a['number'] for a in d['areas'] if a['cd_rom']],"
                               " d['records'], d['purge_backups'])\n"),
            FlagLines(expected) + "[3] 8 True\n");
}

TEST(AreasTest, TakesTheWordsAsKestranoDoes) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  CopyDemoBoard(dir);
  // Areas are written in ascending order, because the list they are compared with comes from a
  // sorted map.
  struct Case {
    std::vector<std::string> words;
    std::vector<int> areas;
  } cases[] = {
      {{"7"}, {7}},
      {{"2", "4"}, {2, 3, 4}},
      {{"all"}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{"ALL", "3"}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{"&H3", "4.5"}, {3, 4}},
      {{"6", "ALL"}, {}},  // ALL second is 0: an empty range
      {{"5", "3"}, {}},
      {{"5", "ABC"}, {}},
      {{"7", "8", "9"}, {7, 8}},  // a third word is never looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    RunResult result = RunKestranoAreas(c.words, OnBoard(dir.path()));
    std::vector<int> listed;
    for (const auto& [area, codes] : FlagsByArea(result.out)) listed.push_back(area);
    EXPECT_EQ(listed, c.areas) << result.out;
    // Area 5 is the demo board's one flagged area, so the exit status follows from the range: "2"
    // "4" gives 0, while "all" gives 1.
    bool flagged = std::find(listed.begin(), listed.end(), 5) != listed.end();
    EXPECT_EQ(result.status, flagged ? 1 : 0) << result.err;
    // An empty range is no error: the status stays 0 and a message takes the place of the table.
    if (listed.empty()) {
      EXPECT_NE(result.out.find("No area in the range"), std::string::npos);
    }
  }
}

TEST(AreasTest, StopsWhereKestranoWouldStopBeforeItsFirstArea) {
  SKIP_WITHOUT_TOOLS();
  // Each case spoils one thing on a fresh one-area board. The too-big numbers expect the FAREA.DAT
  // message although the database is there, so that message does not prove a missing file.
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::string config;  // KESTRANO.CFG, or "-" for none
    bool database;
    std::string said;    // on standard error
  } cases[] = {
      {"no configuration file", {"1"}, "-", true, "File Not Found - KESTRANO.CFG"},
      {"three lines", {"1"}, "C:\\BBS\r\nY\r\nls >\r\n", true,
       "File Not Found - KESTRANO.CFG"},
      {"Unix line ends", {"1"}, "C:\\BBS\nY\nls >\nls\n", true,
       "File Not Found - KESTRANO.CFG"},
      {"no database", {"1"}, "", false, "File Not Found - FAREA.DAT"},
      {"a number too big", {"40000"}, "", true, "File Not Found - FAREA.DAT"},
      {"ALL and a number too big", {"ALL", "40000"}, "", true,
       "File Not Found - FAREA.DAT"},
      {"not a number", {"ABC"}, "", true,
       "ERROR - Non Numeric Value entered on command line!"},
      {"area 0 first", {"0", "5"}, "", true,
       "ERROR - Non Numeric Value entered on command line!"},
      {"no words", {}, "", true, "usage: kestrano-areas"},
      {"only a blank", {" "}, "", true, "usage: kestrano-areas"},
      {"only an option", {"--json"}, "", true, "usage: kestrano-areas"},
      {"an unknown option", {"--frob", "1"}, "", true, "unknown option --frob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.MakeDirectory("BBS/FILES");
    // An empty config stands for a valid four-line file, so the cases about words or the database
    // get past the configuration.
    if (c.config != "-")
      dir.Write("BBS/KESTRANO.CFG",
                c.config.empty() ? "C:\\BBS\r\nY\r\nls >\r\nwc -l\r\n" : c.config);
    if (c.database)
      dir.Write("BBS/MWORK/FAREA.DAT",
                MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"}}));
    RunResult result = RunKestranoAreas(c.words, OnBoard(dir.path()));
    // Status 2 sets these stops apart from 1, which means areas were flagged. Standard output must
    // stay empty, so the reason is found on standard error alone.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
}

TEST(AreasTest, HelpGoesToStandardOutput) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  // The directory is empty, with no configuration or database, so help must be answered without
  // reading a board.
  RunResult result = RunKestranoAreas({"--help"}, {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("usage: kestrano-areas [--json] n1 [n2] | ALL\n", 0), 0u);
}

// A board with one area for each thing that can go wrong, and a few that
// must not be flagged.  Returns the flags expected for the range 1 to the
// last area plus one (past the end of the database).
struct FlagBoard {
  FlagMap expected;
  int last = 0;
  int bytes_area = 0;  // the area whose name holds every kind of byte
};

FlagBoard MakeFlagBoard(const TempDir& dir) {
  // Command lines: 44 + 1 + list file, and 50 + 1 + list file characters.
  const std::string first = "echo " + std::string(39, 'f');
  const std::string second = "echo " + std::string(45, 's');
  dir.Write("BBS/KESTRANO.CFG",
            "C:\\BBS\r\nY\r\n" + first + "\r\n" + second + "\r\n");
  dir.MakeDirectory("BBS/FILES/A");

  // This path exists on the board, so a case that uses it is flagged only for what else is wrong
  // with it.
  const std::string good = "C:\\BBS\\FILES\\A";
  struct Case {
    AreaSpec area;
    std::vector<std::string> codes;
    // The field to overwrite once the database is built; null leaves the record as MakeDatabase
    // wrote it.
    const FieldPlace* without_nul = nullptr;
  };
  // Position decides the area number, counting from 1. The list-file lengths straddle the limit:
  // 73 characters give a second command of 50 + 1 + 73 = 124, which passes, and 74 give 125, which
  // is flagged. The first command reaches 125 only at 80. The CD-ROM area has several faults and
  // expects no flag, while a flag value of 256 counts as an ordinary area.
  std::vector<Case> cases = {
      {{"Good", good, "A.LST"}, {}},
      {{"Name", good, "A.LST"}, {"name-without-nul"}, &kAreaName},
      {{"Path", good, "A.LST"}, {"path-without-nul"}, &kAreaPath},
      {{"List", good, "A.LST"}, {"list-file-without-nul"}, &kListFileName},
      {{"Empty", "", "A.LST"}, {"empty-path"}},
      {{"Blanks", "   ", "A.LST"}, {"empty-path"}},
      {{"No drive", "Q:\\FILES", "A.LST"}, {"no-drive"}},
      {{"No directory", "C:\\BBS\\FILES\\GONE", "A.LST"}, {"no-directory"}},
      {{"A file", "C:\\BBS\\KESTRANO.CFG", "A.LST"}, {"no-directory"}},
      {{"Case-blind", "c:\\bbs\\files\\a", "A.LST"}, {}},
      {{"Relative", "FILES\\A", "A.LST"}, {"relative-path"}},
      {{"Drive-relative", "C:FILES\\A", "A.LST"}, {"relative-path"}},
      {{"118 and 124", good, std::string(73, 'L')}, {}},
      {{"119 and 125", good, std::string(74, 'L')}, {"second-command-too-long"}},
      {{"124 and 130", good, std::string(79, 'L')}, {"second-command-too-long"}},
      {{"125 and 131", good, std::string(80, 'L')},
       {"first-command-too-long", "second-command-too-long"}},
      {{"CD-ROM", "Q:\\CD", std::string(80, 'L'), 1}, {}, &kAreaName},
      {{"Flag 256", "Q:\\CD", "A.LST", 256}, {"no-drive"}},
      {{std::string("\x80\xcd\x01\"\\\x7f\xff", 7), good, "A.LST"}, {}},
  };
  FlagBoard board;
  std::vector<AreaSpec> areas;
  for (const Case& c : cases) areas.push_back(c.area);
  std::string database = MakeDatabase(areas);
  for (size_t i = 0; i < cases.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    // The patch changes the database string in place, so it has to come before the string is
    // written to disk.
    if (cases[i].without_nul)
      FillFieldWithoutNul(database, number, *cases[i].without_nul);
    board.expected[number] = cases[i].codes;
  }
  dir.Write("BBS/MWORK/FAREA.DAT", database);
  // This holds only while the record with the odd bytes is the last case; new cases belong above
  // it. With 19 cases, bytes_area is 19 and last is 20.
  board.bytes_area = static_cast<int>(cases.size());
  board.last = board.bytes_area + 1;
  board.expected[board.last] = {"empty-path"};  // past the end: all zeros
  return board;
}

TEST(AreasTest, FlagsWhatWouldGoWrong) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  FlagBoard board = MakeFlagBoard(dir);
  RunResult result = RunKestranoAreas({"1", std::to_string(board.last)},
                                      OnBoard(dir.path()));
  EXPECT_EQ(result.status, 1) << result.err;
  FlagMap found = FlagsByArea(result.out);
  for (const auto& [area, codes] : board.expected)
    EXPECT_EQ(found[area], codes) << "area " << area << "\n" << result.out;
  // The loop's found[area] has added every expected key by now, so a difference in size means that
  // the report listed an area nobody expected.
  EXPECT_EQ(found.size(), board.expected.size());
  // Control bytes are shown escaped, the others as their glyphs.
  EXPECT_NE(result.out.find("\xc3\x87\xe2\x95\x90\\x01\"\\\\x7F\xc2\xa0"),
            std::string::npos)
      << result.out;
}

TEST(AreasTest, JsonSaysTheSameAndKeepsEveryByte) {
  SKIP_WITHOUT_TOOLS();
  if (FindProgram("python3").empty()) GTEST_SKIP() << "no python3";
  TempDir dir;
  FlagBoard board = MakeFlagBoard(dir);
  // Here the option follows the words, while the demo board test puts it first; both orders must
  // work.
  RunResult result = RunKestranoAreas(
      {"1", std::to_string(board.last), "--json"}, OnBoard(dir.path()));
  EXPECT_EQ(result.status, 1) << result.err;
  // The cast matters where char is signed: a byte such as 0x80 would be negative there and pass as
  // less than 128.
  for (char c : result.out)
    ASSERT_LT(static_cast<unsigned char>(c), 128) << "not pure ASCII";
  // JSON arrays count from 0, so area n is at index n - 1.
  std::string index = std::to_string(board.bytes_area - 1);
  std::string read = ReadJsonWithPython(
      result.out,
      "print(d['areas'][" + index + "]['name'].encode('cp437').hex())\n"
      "print(d['areas'][0]['second_command_line'])\n"
      "print(d['areas'][" + std::to_string(board.last - 1) + "]['past_end'])\n"
      "print(d['summary']['flagged'], d['summary']['cd_rom'])\n");
  int flagged = 0;
  // Counts areas, not codes: the area with both commands too long adds 1, not 2.
  for (const auto& [area, codes] : board.expected) flagged += !codes.empty();
  // The pieces follow the order of the script's prints. The hex is the area name's seven bytes,
  // unchanged after the trip through JSON and code page 437.
  EXPECT_EQ(read, FlagLines(board.expected) + "80cd01225c7fff\n" + "echo " +
                      std::string(45, 's') + " A.LST\nTrue\n" +
                      std::to_string(flagged) + " 1\n");
}

// What the tool asks of the system, as strace sees it: every file opened
// for reading only, nothing created, removed or renamed, no program started.
TEST(AreasTest, OpensNothingForWritingAndStartsNothing) {
  SKIP_WITHOUT_TOOLS();
  std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "no strace";
  TempDir dir;
  CopyDemoBoard(dir);
  // The trace goes to a directory of its own, so the log never lands on the board under test.
  TempDir log_dir;
  std::string log = log_dir.path() + "/trace";
  RunOptions options = OnBoard(dir.path());
  // A sanitized build: the leak checker cannot run under ptrace.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Appended after a colon, so options already set in the environment are kept.
  options.set["ASAN_OPTIONS"] =
      std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
  RunResult result = RunProgram(
      strace, {"-f", "-qq", "-o", log, "-e", "trace=%file,%process",
               KestranoAreasBinary(), "ALL"},
      options);
  if (!log_dir.Exists("trace") || result.err.find("ptrace") != std::string::npos)
    GTEST_SKIP() << "strace cannot trace here: " << result.err;
  // strace exits with the status of the program it traced, so this is the tool's own 1 for the
  // flagged area 5.
  EXPECT_EQ(result.status, 1) << result.err;

  // Opens are not listed, since their flags decide; the loop checks those. execve is counted
  // instead, because the tool's own start is one. clone and clone3 also create threads, so
  // starting a thread fails the test too.
  const std::set<std::string> changing = {
      "creat",   "truncate", "unlink",   "unlinkat",  "rename",    "renameat",
      "renameat2", "mkdir",  "mkdirat",  "rmdir",     "link",      "linkat",
      "symlink", "symlinkat", "chmod",   "fchmodat",  "chown",     "lchown",
      "fchownat", "utime",   "utimes",   "utimensat", "mknod",     "mknodat",
      "fork",    "vfork",    "clone",    "clone3"};
  std::istringstream lines(log_dir.Read("trace"));
  int execs = 0;
  bool read_config = false;
  bool read_database = false;
  std::string line;
  while (std::getline(lines, line)) {
    // "PID call(arguments) = result"
    size_t name = line.find_first_not_of("0123456789 ");
    // For "4211 openat(AT_FDCWD, ...", name is 5 and paren is 11, which gives "openat". If name is
    // npos, this search yields npos as well, and the next test skips the line.
    size_t paren = line.find('(', name);
    if (name == std::string::npos || name == 0 || paren == std::string::npos)
      continue;
    std::string call = line.substr(name, paren - name);
    std::string rest = line.substr(paren + 1);
    EXPECT_EQ(changing.count(call), 0u) << line;
    if (call == "execve") ++execs;
    if (call == "open" || call == "openat") {
      // The slash and the closing quote pin down the whole file name, so a longer name that merely
      // contains it does not count.
      read_config = read_config || rest.find("/KESTRANO.CFG\"") != std::string::npos;
      read_database = read_database || rest.find("/FAREA.DAT\"") != std::string::npos;
      // The platform opens the controlling terminal for the console; the
      // tool never writes to it.
      if (rest.find("\"/dev/tty\"") != std::string::npos) continue;
      for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"})
        EXPECT_EQ(rest.find(flag), std::string::npos) << line;
    }
  }
  // The single execve is strace starting the tool. The two reads below show that the trace covered
  // real work, so the absence of forbidden calls means something.
  EXPECT_EQ(execs, 1);
  EXPECT_TRUE(read_config);
  EXPECT_TRUE(read_database);
}

}  // namespace
}  // namespace kestrano
