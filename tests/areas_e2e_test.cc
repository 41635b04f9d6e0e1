// kestrano-areas, the built tool, run on real boards: the demo board and
// boards made in a temporary directory.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "support/board_files.h"
#include "support/demo_board.h"
#include "support/pty_run.h"
#include "support/strace_run.h"
#include "support/temp_board.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

using FlagMap = std::map<int, std::vector<std::string>>;

// The areas listed in the table of a text report, each with the codes of
// the flags beneath it.  `wrapped`: a flag's message may go on in lines
// indented beneath it.
FlagMap FlagsByArea(const std::string& report, bool wrapped = false) {
  FlagMap flags;
  std::istringstream lines(report);
  std::string line;
  bool in_table = false;
  int area = 0;
  while (std::getline(lines, line)) {
    size_t start = line.find_first_not_of(' ');
    if (line.rfind("Area  CD-ROM  Name", 0) == 0) {
      in_table = true;
    } else if (!in_table) {
      continue;
    } else if (line.empty()) {
      break;
    } else if (start != std::string::npos && start > 0 &&
               (line.compare(start, 2, "! ") == 0 ||
                line.compare(start, 2, "- ") == 0) &&
               line.find(": ", start) != std::string::npos) {
      flags[area].push_back(
          line.substr(start + 2, line.find(": ", start) - start - 2));
    } else if (start != std::string::npos && start < 6 &&
               std::isdigit(static_cast<unsigned char>(line[start]))) {
      area = std::stoi(line.substr(start));
      flags[area];
    } else if (!(wrapped && start != std::string::npos && start >= 8)) {
      ADD_FAILURE() << "not a row of the table: " << line;
    }
  }
  return flags;
}

// The codes of the flags of the whole board: the "! " (problem) and "- "
// (note) lines above the table.
std::vector<std::string> BoardFlagCodes(const std::string& report) {
  std::vector<std::string> codes;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Area  CD-ROM  Name", 0) == 0) break;
    if (line.rfind("! ", 0) == 0 || line.rfind("- ", 0) == 0)
      codes.push_back(line.substr(2, line.find(": ") - 2));
  }
  return codes;
}

// What a script finds in the JSON report: one line per area, its number
// and its flag codes, then `extra` lines.
std::string ReadJsonWithPython(const std::string& json,
                               const std::string& extra = "") {
  std::string python = FindProgram("python3");
  if (python.empty()) return "no python3";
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
  EXPECT_EQ(BoardFlagCodes(result.out), std::vector<std::string>{});
  EXPECT_NE(result.out.find(
                "\n8 areas (1 to 8): 6 to run, 1 CD-ROM area passed over, "
                "1 flagged (area 5), none past the end of the database.\n"),
            std::string::npos)
      << result.out;

  RunResult json = RunKestranoAreas({"--json", "ALL"}, OnBoard(dir.path()));
  EXPECT_EQ(json.status, 1);
  // Area 4's directory is lower case on disk; the CD-ROM area and the
  // missing directory lead nowhere.
  EXPECT_EQ(ReadJsonWithPython(
                json.out,
                "print([a['number'] for a in d['areas'] if a['cd_rom']],"
                " d['records'], d['purge_backups'], d['board_flags'])\n"
                "print([a['host_directory'] and a['host_directory'][-16:]"
                " for a in d['areas'][2:5]])\n"
                "s = d['summary']\n"
                "print(s['to_run'], s['cd_rom'], s['flagged'], s['past_end'])\n"),
            FlagLines(expected) + "[3] 8 True []\n"
                                  "[None, '/BBS/FILES/games', None]\n"
                                  "6 1 1 0\n");
}

TEST(AreasTest, TakesTheWordsAsKestranoDoes) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  CopyDemoBoard(dir);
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
    bool flagged = std::find(listed.begin(), listed.end(), 5) != listed.end();
    EXPECT_EQ(result.status, flagged ? 1 : 0) << result.err;
    if (listed.empty()) {
      EXPECT_NE(result.out.find("No area in the range"), std::string::npos);
    }
  }
}

TEST(AreasTest, StopsWhereKestranoWouldStopBeforeItsFirstArea) {
  SKIP_WITHOUT_TOOLS();
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::string config;  // KESTRANO.CFG, or "-" for none
    bool database;
    std::string said;    // on standard error
    std::string why;     // and there too
  } cases[] = {
      {"no configuration file", {"1"}, "-", true, "File Not Found - KESTRANO.CFG",
       "KESTRANO.CFG cannot be opened in the current directory"},
      {"three lines", {"1"}, "C:\\BBS\r\nY\r\nls >\r\n", true,
       "File Not Found - KESTRANO.CFG", "KESTRANO.CFG ends after 3 lines"},
      {"Unix line ends", {"1"}, "C:\\BBS\nY\nls >\nls\n", true,
       "File Not Found - KESTRANO.CFG",
       "KESTRANO.CFG has Unix line ends (LF): kestrano reads a line up to a "
       "CR, so the file reads as 1 line of the four"},
      {"a line too long", {"1"},
       "C:\\BBS\r\nY\r\n" + std::string(33000, 'x') + "\r\nwc -l\r\n", true,
       "File Not Found - KESTRANO.CFG",
       "/BBS: line longer than 32767 bytes"},
      {"no database", {"1"}, "", false, "File Not Found - FAREA.DAT",
       "/BBS/MWORK/FAREA.DAT: No such file or directory; check line 1"},
      // A board root that would set the clipboard on some terminals.
      {"an OSC sequence in the board root", {"1"},
       "C:\\BBS\x1b]52;c;QQ==\x07\r\nY\r\nls >\r\nwc -l\r\n", true,
       "File Not Found - FAREA.DAT", "C:\\BBS\\x1B]52;c;QQ==\\x07\\MWORK"},
      {"a number too big", {"40000"}, "", true, "File Not Found - FAREA.DAT",
       "outside -32768 to 32767"},
      {"ALL and a number too big", {"ALL", "40000"}, "", true,
       "File Not Found - FAREA.DAT", ""},
      {"not a number", {"ABC"}, "", true,
       "ERROR - Non Numeric Value entered on command line!",
       "\"ABC\" is not a number (areas are numbered from 1); kestrano --help"},
      {"area 0 first", {"0", "5"}, "", true,
       "ERROR - Non Numeric Value entered on command line!", ""},
      {"no words", {}, "", true, "usage: kestrano-areas", "no area words"},
      {"only a blank", {" "}, "", true, "usage: kestrano-areas", ""},
      {"only an option", {"--wide"}, "", true, "usage: kestrano-areas", ""},
      {"an unknown option", {"--frob", "1"}, "", true, "unknown option --frob", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.MakeDirectory("BBS/FILES");
    if (c.config != "-")
      dir.Write("BBS/KESTRANO.CFG",
                c.config.empty() ? "C:\\BBS\r\nY\r\nls >\r\nwc -l\r\n" : c.config);
    if (c.database)
      dir.Write("BBS/MWORK/FAREA.DAT",
                MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"}}));
    RunResult result = RunKestranoAreas(c.words, OnBoard(dir.path()));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.why), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
    // A host path tried is named once.
    if (size_t at = result.err.find("/MWORK/FAREA.DAT"); at != std::string::npos) {
      EXPECT_EQ(result.err.find("/MWORK/FAREA.DAT", at + 1), std::string::npos)
          << result.err;
    }

    // With --json, standard output holds an object that says why.
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "--json");
    RunResult json = RunKestranoAreas(words, OnBoard(dir.path()));
    EXPECT_EQ(json.status, 2);
    if (FindProgram("python3").empty()) continue;
    RunResult read = RunProgram(
        FindProgram("python3"),
        {"-c", "import json, sys; d = json.load(sys.stdin); "
               "print(sorted(d), d['error'] != '')"},
        {.input = json.out});
    EXPECT_EQ(read.status, 0) << json.out;
    EXPECT_EQ(read.out, "['error', 'kestrano_message'] True\n") << json.out;
  }
}

TEST(AreasTest, HelpGoesToStandardOutput) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  RunResult result = RunKestranoAreas({"--help"}, {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("usage: kestrano-areas [--json | --wide] n1 [n2] | ALL\n", 0), 0u);
}

// The flags that are notes: the run does the right thing, and they leave
// the exit status 0.
bool IsNoteCode(const std::string& code) {
  return code == "relative-path" || code == "list-file-other-case" ||
         code == "list-file-like-option" || code == "directory-case-twin" ||
         code == "database-partial-record" || code == "range-in-one-word";
}

bool AnyProblemCode(const std::vector<std::string>& codes) {
  return std::any_of(codes.begin(), codes.end(),
                     [](const std::string& code) { return !IsNoteCode(code); });
}

// What the summary counts on a flag board: the areas the run reports
// ("Creating ..."), the flagged ones (with a problem, past the end left
// out), those of the flagged that the run still reports, and the areas
// with notes alone.
struct FlagCounts {
  int to_run = 0;
  int flagged = 0;
  int to_run_flagged = 0;
  int noted = 0;
};

// A board with one area for each thing that can go wrong, and a few that
// must not be flagged, in an order that takes the run across its two
// drives and through relative paths.  Returns the flags expected for the
// range 1 to the last area plus one (past the end of the database), and the
// host directory (below the board's drive C) each area's commands run in.
struct FlagBoard {
  FlagMap expected;
  std::map<int, std::string> runs_in;  // "" for none
  int last = 0;
  int bytes_area = 0;  // the area whose name holds every kind of byte
  int option_area = 0;  // the area whose list-file name starts with '-'
  int case_area = 0;    // the area whose list file is lower case on disk
  FlagCounts counts;    // of areas 1 to the last (past the end left out)
};

RunOptions OnFlagBoard(const TempDir& dir) {
  RunOptions options = OnBoard(dir.path());
  // Drive E's directory is a file: it cannot be entered.
  dir.Write("E", "");
  options.set["KESTRANO_DRIVES"] =
      "C=" + dir.path() + ";D=" + dir.path() + "/D;E=" + dir.path() + "/E";
  return options;
}

FlagBoard MakeFlagBoard(const TempDir& dir) {
  // Command lines: 44 + 1 + list file, and 50 + 1 + list file characters.
  const std::string first = "echo " + std::string(39, 'f');
  const std::string second = "echo " + std::string(45, 's');
  dir.Write("BBS/KESTRANO.CFG",
            "C:\\BBS\r\nY\r\n" + first + "\r\n" + second + "\r\n");
  dir.MakeDirectory("BBS/FILES/A");
  dir.MakeDirectory("BBS/FILES/B");
  dir.MakeDirectory("D/FILES");
  dir.Write("BBS/FILES/A/A.LST", "");
  dir.Write("BBS/FILES/A/a.lst", "");  // the name as written wins
  dir.Write("BBS/FILES/A/other.lst", "");

  const std::string good = "C:\\BBS\\FILES\\A";
  const std::string a = "/BBS/FILES/A";
  struct Case {
    AreaSpec area;
    std::vector<std::string> codes;
    std::string runs_in;  // below drive C, "" for nowhere
    const FieldPlace* without_nul = nullptr;
  };
  std::vector<Case> cases = {
      {{"Good", good, "A.LST"}, {}, a},
      {{"Name", good, "A.LST"}, {"name-without-nul"}, "", &kAreaName},
      {{"Path", good, "A.LST"}, {"path-without-nul"}, "", &kAreaPath},
      {{"List", good, "A.LST"}, {"list-file-without-nul"}, a, &kListFileName},
      {{"Empty", "", "A.LST"}, {"empty-path"}, ""},
      {{"Blanks", "   ", "A.LST"}, {"empty-path"}, ""},
      {{"A tab", "\t", "A.LST"}, {"empty-path"}, ""},
      {{"Blank, tab, blank", " \t ", "A.LST"}, {"empty-path"}, ""},
      {{"No drive", "Q:\\FILES", "A.LST"}, {"no-drive"}, ""},
      {{"No directory", "C:\\BBS\\FILES\\GONE", "A.LST"}, {"no-directory"}, ""},
      {{"A file", "C:\\BBS\\KESTRANO.CFG", "A.LST"}, {"no-directory"}, ""},
      {{"Case-blind", "c:\\bbs\\files\\a", "A.LST"}, {}, a},
      // Relative paths lead on from where the area before left the run.
      {{"Up and over", "..\\B", "A.LST"}, {"relative-path"}, "/BBS/FILES/B"},
      {{"Down from B", "FILES\\A", "A.LST"}, {"relative-path", "no-directory"}, ""},
      {{"Drive-relative", "C:..\\A", "A.LST"}, {"relative-path"}, a},
      {{"Drive D", "D:\\FILES", "A.LST"}, {}, "/D/FILES"},
      // The drive change fails, and drive D stays current.
      {{"Drive E, a file", "E:\\FILES", "A.LST"}, {"no-directory"}, ""},
      // The drive change is two characters, " C", and passed over.
      {{"Blank before C", " C:\\BBS\\FILES\\B", "A.LST"}, {"drive-not-current"}, ""},
      {{"Blank before D", " D:\\FILES", "A.LST"}, {}, "/D/FILES"},
      {{"Other case", good, "OTHER.LST"}, {"list-file-other-case"}, a},
      {{"Option", good, "-e1e touch PWNED"}, {"list-file-like-option"}, a},
      // A list-file name that is no plain name fails the area.
      {{"List path", good, "..\\OTHER.TXT"}, {"list-file-not-plain"}, a},
      {{"List absolute", good, "/etc/passwd"}, {"list-file-not-plain"}, a},
      {{"List empty", good, ""}, {"list-file-not-plain"}, a},
      {{"List dots", good, ".."}, {"list-file-not-plain"}, a},
      {{"118 and 124", good, std::string(73, 'L')}, {}, a},
      {{"119 and 125", good, std::string(74, 'L')}, {"second-command-too-long"}, a},
      {{"124 and 130", good, std::string(79, 'L')}, {"second-command-too-long"}, a},
      {{"125 and 131", good, std::string(80, 'L')},
       {"first-command-too-long", "second-command-too-long"}, a},
      {{"CD-ROM", "Q:\\CD", std::string(80, 'L'), 1}, {}, "", &kAreaName},
      {{"Flag 256", "Q:\\CD", "A.LST", 256}, {"no-drive"}, ""},
      {{std::string("\x80\xcd\x01\"\\\x7f\xff", 7), good, "A.LST"}, {}, a},
  };
  FlagBoard board;
  board.counts = {};
  std::vector<AreaSpec> areas;
  for (const Case& c : cases) areas.push_back(c.area);
  std::string database = MakeDatabase(areas);
  for (size_t i = 0; i < cases.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    if (cases[i].without_nul)
      FillFieldWithoutNul(database, number, *cases[i].without_nul);
    board.expected[number] = cases[i].codes;
    board.runs_in[number] = cases[i].runs_in;
    bool reported = !cases[i].runs_in.empty() &&
                    cases[i].without_nul != &kListFileName;
    bool problem = AnyProblemCode(cases[i].codes);
    board.counts.to_run += reported;
    board.counts.flagged += problem;
    board.counts.to_run_flagged += reported && problem;
    board.counts.noted += !problem && !cases[i].codes.empty();
    if (cases[i].area.list_file[0] == '-') board.option_area = number;
    if (cases[i].area.list_file == "OTHER.LST") board.case_area = number;
  }
  dir.Write("BBS/MWORK/FAREA.DAT", database);
  board.bytes_area = static_cast<int>(cases.size());
  board.last = board.bytes_area + 1;
  board.expected[board.last] = {"empty-path"};  // past the end: all zeros
  board.runs_in[board.last] = "";
  return board;
}

TEST(AreasTest, FlagsWhatWouldGoWrong) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  FlagBoard board = MakeFlagBoard(dir);
  RunResult result = RunKestranoAreas({"1", std::to_string(board.last)},
                                      OnFlagBoard(dir));
  EXPECT_EQ(result.status, 1) << result.err;
  FlagMap found = FlagsByArea(result.out);
  for (const auto& [area, codes] : board.expected)
    EXPECT_EQ(found[area], codes) << "area " << area << "\n" << result.out;
  EXPECT_EQ(found.size(), board.expected.size());
  EXPECT_EQ(BoardFlagCodes(result.out), std::vector<std::string>{});
  // Control bytes are shown escaped, the others as their glyphs.
  EXPECT_NE(result.out.find("\xc3\x87\xe2\x95\x90\\x01\"\\\\x7F\xc2\xa0"),
            std::string::npos)
      << result.out;
  // The summary counts each kind of area apart: those to run are those
  // the run reports, flagged or not.
  const FlagCounts& n = board.counts;
  std::string summary = std::to_string(board.last) + " areas (1 to " +
                        std::to_string(board.last) + "): " +
                        std::to_string(n.to_run) + " to run (" +
                        std::to_string(n.to_run_flagged) +
                        " of them flagged), 1 CD-ROM area passed over, " +
                        std::to_string(n.flagged) + " flagged (areas 2, 3,";
  EXPECT_NE(result.out.find(summary), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(", 1 past the end of the database. Notes on " +
                            std::to_string(n.noted) + " (areas "),
            std::string::npos)
      << result.out;
}

TEST(AreasTest, JsonSaysTheSameAndKeepsEveryByte) {
  SKIP_WITHOUT_TOOLS();
  if (FindProgram("python3").empty()) GTEST_SKIP() << "no python3";
  TempDir dir;
  FlagBoard board = MakeFlagBoard(dir);
  RunResult result = RunKestranoAreas(
      {"1", std::to_string(board.last), "--json"}, OnFlagBoard(dir));
  EXPECT_EQ(result.status, 1) << result.err;
  for (char c : result.out)
    ASSERT_LT(static_cast<unsigned char>(c), 128) << "not pure ASCII";
  std::string index = std::to_string(board.bytes_area - 1);
  std::string read = ReadJsonWithPython(
      result.out,
      "print(d['areas'][" + index + "]['name'].encode('cp437').hex())\n"
      "print(d['areas'][0]['second_command_line'])\n"
      "print(d['areas'][" + std::to_string(board.last - 1) + "]['past_end'])\n"
      "s = d['summary']\n"
      "print(s['flagged'], s['cd_rom'], s['past_end'], s['to_run'])\n"
      "print(d['areas'][" + std::to_string(board.option_area - 1) +
          "]['list_file_argument'])\n"
      "print(d['areas'][" + std::to_string(board.case_area - 1) +
          "]['list_file_argument'])\n"
      "root = " + "'" + dir.path() + "'\n"
      "for a in d['areas']:\n"
      "    h = a['host_directory']\n"
      "    print(a['number'], '' if h is None else h[len(root):] if h.startswith(root) else h)\n");
  std::string runs_in;
  const FlagCounts& n = board.counts;
  for (const auto& [area, where] : board.runs_in)
    runs_in += std::to_string(area) + " " + where + "\n";
  EXPECT_EQ(read, FlagLines(board.expected) + "80cd01225c7fff\n" + "echo " +
                      std::string(45, 's') + " A.LST\nTrue\n" +
                      std::to_string(n.flagged) + " 1 1 " +
                      std::to_string(n.to_run) + "\n" +
                      "./-e1e touch PWNED\nother.lst\n" + runs_in);
}

// Where the lister says an area's commands run is where the run runs them:
// each area's first command writes its working directory into its list
// file, through relative paths, drive changes and a failing area.
TEST(AreasTest, ForeseesTheDirectoryEachAreaRunsIn) {
  SKIP_WITHOUT_TOOLS();
  if (FindProgram("python3").empty()) GTEST_SKIP() << "no python3";
  TempDir dir;
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\npwd >\r\ntrue\r\n");
  dir.MakeDirectory("BBS/FILES/A");
  dir.MakeDirectory("BBS/FILES/B");
  dir.MakeDirectory("D/X");
  std::vector<std::string> paths = {
      "C:\\BBS\\FILES", "A",  "..\\B",  "FILES\\UPLOAD", "D:\\X",
      "C:..\\A",        "\\BBS", "d:",  "C:\\BBS\\FILES\\NONE", "c:",
      "E:\\",           "FILES"};
  std::vector<AreaSpec> areas;
  for (size_t i = 0; i < paths.size(); ++i)
    areas.push_back({"Area", paths[i], "P" + std::to_string(i + 1) + ".LST"});
  dir.Write("BBS/MWORK/FAREA.DAT", MakeDatabase(areas));
  RunOptions options = OnFlagBoard(dir);
  std::string last = std::to_string(paths.size());

  RunResult listed = RunKestranoAreas({"--json", "1", last}, options);
  ASSERT_EQ(listed.status, 1) << listed.err;  // relative paths, area 4 and 9
  RunResult read = RunProgram(
      FindProgram("python3"),
      {"-c", "import json, sys\n"
             "for a in json.load(sys.stdin)['areas']:\n"
             "    print(a['host_directory'] or '')\n"},
      {.input = listed.out});
  ASSERT_EQ(read.status, 0);

  RunResult run = RunKestrano({"1", last}, options);
  ASSERT_EQ(run.status == 0 || run.status == 1, true) << run.err;
  std::istringstream lines(read.out);
  std::string host;
  int failed = 0;
  std::vector<std::string> seen;
  for (size_t i = 0; i < paths.size() && std::getline(lines, host); ++i) {
    SCOPED_TRACE(paths[i]);
    std::string list = "P" + std::to_string(i + 1) + ".LST";
    if (host.empty()) {
      ++failed;
      continue;
    }
    seen.push_back(host.substr(dir.path().size()));
    std::string relative = host.substr(dir.path().size() + 1) + "/" + list;
    ASSERT_TRUE(dir.Exists(relative)) << relative;
    EXPECT_EQ(dir.Read(relative), host + "\n");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"/BBS/FILES", "/BBS/FILES/A",
                                            "/BBS/FILES/B", "/D/X",
                                            "/BBS/FILES/A", "/BBS", "/D/X",
                                            "/BBS", "/BBS/FILES"}));
  EXPECT_EQ(failed, 3);
  EXPECT_EQ(CountOf(run.out, "File Not Found - "), 3u) << run.out;
}

// Flags of the whole board: the configuration, COMSPEC, the database.
TEST(AreasTest, FlagsWhatTheWholeBoardShares) {
  SKIP_WITHOUT_TOOLS();
  TempDir programs;
  programs.MakeDirectory("a-directory");
  programs.Write("not-runnable", "");
  std::string shell_link = programs.path() + "/comspec";
  ASSERT_EQ(symlink("/bin/sh", shell_link.c_str()), 0);
  struct Case {
    const char* what;
    std::string first, second;  // lines 3 and 4
    std::map<std::string, std::string> set;
    std::vector<std::string> codes;
    size_t extra_bytes = 0;     // after the database's last record
    std::string after_line_4;   // the rest of KESTRANO.CFG
    std::string shown;          // in the report
  } cases[] = {
      {"Linux commands", "ls -l >", "wc -l", {}, {}},
      {"builtins, keywords, kestrano's own DEL", "echo", "DEL", {}, {}},
      {"quoted or relative: not foreseen", "\"my prog\" >", "./tool", {}, {}},
      {"the DOS commands", "DIR /B >", "C:\\UTIL\\FILEDESC.EXE", {},
       {"first-command-not-found", "second-command-dos"}},
      {"a .BAT program", "MAKELIST.BAT", "ls", {}, {"first-command-dos"}},
      {"an absolute path that is not there", "/nonexistent/lister >", "ls", {},
       {"first-command-not-found"}},
      // An empty command is no command: nothing is run for it.
      {"empty commands", "", " \t", {}, {}},
      {"no PATH", "ls >", "wc", {{"PATH", ""}}, {}},
      {"a PATH without the program", "ls >", "wc", {{"PATH", "/nonexistent"}},
       {"first-command-not-found", "second-command-not-found"}},
      // A relative entry is searched from the area's directory.
      {"a PATH with a relative entry", "ls >", "wc", {{"PATH", "/nonexistent:bin"}},
       {}},
      {"Unix line ends after line 3", "ls -l >", "wc -l\nls\n", {},
       {"config-unix-line-ends"}},
      {"Unix line ends after line 4 only", "ls -l >", "wc -l", {}, {}, 0,
       "\nmore\n"},
      {"COMSPEC a POSIX shell", "DIR /B >", "ls", {{"COMSPEC", "/bin/sh"}},
       {"comspec-posix-shell"}, 0, "", "COMSPEC    /bin/sh (every command"},
      {"COMSPEC a link to a shell", "ls", "ls", {{"COMSPEC", shell_link}},
       {"comspec-posix-shell"}},
      {"COMSPEC missing", "ls", "ls", {{"COMSPEC", "/nonexistent/cmd"}},
       {"comspec-missing"}},
      {"COMSPEC empty", "ls", "ls", {{"COMSPEC", ""}}, {"comspec-missing"}},
      {"COMSPEC relative", "ls", "ls", {{"COMSPEC", "cmd.exe"}},
       {"comspec-not-absolute"}},
      {"COMSPEC a directory", "ls", "ls",
       {{"COMSPEC", programs.path() + "/a-directory"}}, {"comspec-not-runnable"}},
      {"COMSPEC not executable", "ls", "ls",
       {{"COMSPEC", programs.path() + "/not-runnable"}}, {"comspec-not-runnable"}},
      // A wrapper takes the DOS commands; only shown.
      {"COMSPEC a wrapper", "DIR /B >", "C:\\UTIL\\FILEDESC.EXE",
       {{"COMSPEC", "/bin/true"}}, {}, 0, "", "COMSPEC    /bin/true"},
      {"a partial record", "ls", "ls", {}, {"database-partial-record"}, 23, "",
       "FAREA.DAT is 1047 bytes: 2 whole records and 23 bytes of a partial"
       " one; ALL stops at area 2, and area 3 reads as those bytes followed"
       " by zeros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.MakeDirectory("BBS/FILES");
    dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\n" + c.first + "\r\n" +
                                      c.second + "\r\n" + c.after_line_4);
    dir.Write("BBS/MWORK/FAREA.DAT",
              MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"},
                            {"Two", "C:\\BBS\\FILES", "TWO.LST"}}) +
                  std::string(c.extra_bytes, 'x'));
    RunOptions options = OnBoard(dir.path());
    for (const auto& [name, value] : c.set) options.set[name] = value;
    RunResult result = RunKestranoAreas({"ALL"}, options);
    // A note alone leaves the status 0.
    EXPECT_EQ(result.status, AnyProblemCode(c.codes) ? 1 : 0)
        << result.out << result.err;
    EXPECT_EQ(BoardFlagCodes(result.out), c.codes) << result.out;
    EXPECT_EQ(FlagsByArea(result.out), (FlagMap{{1, {}}, {2, {}}})) << result.out;
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    if (!c.codes.empty()) {
      EXPECT_NE(result.out.find(" the whole board (above)."), std::string::npos);
    }

    if (FindProgram("python3").empty()) continue;
    RunResult json = RunKestranoAreas({"--json", "ALL"}, options);
    std::string expected;
    for (const std::string& code : c.codes) expected += code + "\n";
    EXPECT_EQ(ReadJsonWithPython(json.out, "print('\\n'.join(f['code'] for f"
                                           " in d['board_flags']))\n"),
              "1 \n2 \n" + expected + (c.codes.empty() ? "\n" : ""));
  }
}

// Each entry of KESTRANO_DRIVES that kestrano reports and ignores is
// flagged, with kestrano's own line for it, the entry as written.
TEST(AreasTest, FlagsEveryDriveMapEntryKestranoIgnores) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  dir.MakeDirectory("BBS/FILES");
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
  dir.Write("BBS/MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"}}));
  RunOptions options = OnBoard(dir.path());
  std::string map = "C=" + dir.path() + ";E=relative\\dir;;F;c=/elsewhere";
  options.set["KESTRANO_DRIVES"] = map;
  RunResult listed = RunKestranoAreas({"ALL"}, options);
  EXPECT_EQ(listed.status, 1) << listed.out << listed.err;
  EXPECT_EQ(BoardFlagCodes(listed.out),
            std::vector<std::string>(3, "drive-map-entry-ignored")) << listed.out;
  EXPECT_NE(listed.out.find("Drives     C: " + dir.path() + " (KESTRANO_DRIVES)"),
            std::string::npos)
      << listed.out;
  RunResult run = RunKestrano({"ALL"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.err);
  std::string line;
  int said = 0;
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.rfind("kestrano: KESTRANO_DRIVES entry \"", 0), 0u) << line;
    EXPECT_NE(listed.out.find(line.substr(10) + "; kestrano reports it"), std::string::npos)
        << line << "\n" << listed.out;
    ++said;
  }
  EXPECT_EQ(said, 3) << run.err;
}

// A host path is shown as UTF-8 only where it is UTF-8 by the letter: an
// overlong form and a surrogate half, which a terminal may take for other
// characters, are shown byte by byte, as kestrano's own messages show them.
TEST(AreasTest, ShowsHostPathBytesThatAreNoUtf8AsEscapes) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  const std::string root = std::string("C\xe0\x80\xaf\xed\xa0\x80");
  dir.MakeDirectory(root + "/BBS/FILES");
  dir.Write(root + "/BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
  dir.Write(root + "/BBS/MWORK/FAREA.DAT",
            MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"}}));
  RunResult listed = RunKestranoAreas({"ALL"}, OnBoard(dir.path() + "/" + root));
  EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
  EXPECT_NE(listed.out.find("Drives     C: " + dir.path() +
                            "/C\\xE0\\x80\\xAF\\xED\\xA0\\x80 (KESTRANO_DRIVES)"),
            std::string::npos)
      << listed.out;
  EXPECT_EQ(listed.out.find(root), std::string::npos) << listed.out;
}

// What the lister says to do about Unix line ends mends the file, whether
// they are throughout or only in some lines: the command it gives, run in
// a real shell, leaves a file that reads as four lines with none flagged.
TEST(AreasTest, ItsAdviceForUnixLineEndsMendsTheFile) {
  SKIP_WITHOUT_TOOLS();
  for (std::string config : {std::string("C:\\BBS\nN\nls >\nwc -l\n"),
                             std::string("C:\\BBS\r\nN\r\nls >\nwc -l\r\n")}) {
    SCOPED_TRACE(::testing::PrintToString(config));
    TempDir dir;
    dir.MakeDirectory("BBS/FILES");
    dir.Write("BBS/KESTRANO.CFG", config);
    dir.Write("BBS/MWORK/FAREA.DAT",
              MakeDatabase({{"One", "C:\\BBS\\FILES", "ONE.LST"}}));
    RunResult before = RunKestranoAreas({"1"}, OnBoard(dir.path()));
    EXPECT_NE(before.status, 0);
    std::string said = before.err + before.out;
    size_t at = said.find("sed -i ");
    ASSERT_NE(at, std::string::npos) << said;
    std::string command = said.substr(at, said.find('\n', at) - at);
    ASSERT_EQ(command.substr(command.size() - 13), " KESTRANO.CFG") << command;
    RunOptions in_board = OnBoard(dir.path());
    RunResult mend = RunProgram("/bin/sh", {"-c", command}, in_board);
    ASSERT_EQ(mend.status, 0) << mend.err;
    RunResult after = RunKestranoAreas({"1"}, OnBoard(dir.path()));
    EXPECT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_EQ(dir.Read("BBS/KESTRANO.CFG"), "C:\\BBS\r\nN\r\nls >\r\nwc -l\r\n");
  }
}

// A partial record at the end reads as its bytes followed by zeros, in the
// run as in the lister.
TEST(AreasTest, ReadsAPartialLastRecordAsTheRunDoes) {
  SKIP_WITHOUT_TOOLS();
  if (FindProgram("python3").empty()) GTEST_SKIP() << "no python3";
  TempDir dir;
  dir.Write("BBS/KESTRANO.CFG", "C:\\BBS\r\nN\r\ntrue\r\ntrue\r\n");
  dir.MakeDirectory("BBS/FILES");
  std::string database =
      MakeDatabase({{"Whole", "C:\\BBS\\FILES", "WHOLE.LST"},
                    {"Partial", "C:\\BBS\\FILES", "PART.LST"}});
  database.resize(kAreaRecordSize + kListFileName.offset + 9);  // "PART.LST" and its NUL
  dir.Write("BBS/MWORK/FAREA.DAT", database);

  RunResult listed = RunKestranoAreas({"--json", "1", "2"}, OnBoard(dir.path()));
  EXPECT_EQ(listed.status, 0) << "a note: the run reads it as the lister does";
  EXPECT_EQ(ReadJsonWithPython(listed.out,
                               "a = d['areas'][1]\n"
                               "print(a['name'], a['path'], a['list_file'],"
                               " a['past_end'], a['cd_rom'], d['records'])\n"
                               "print(d['board_flags'][0]['code'])\n"),
            "1 \n2 \nPartial C:\\BBS\\FILES PART.LST True False 1\n"
            "database-partial-record\n");
  RunResult run = RunKestrano({"2"}, OnBoard(dir.path()));
  EXPECT_NE(run.out.find("Creating PART.LST for File Area # 2 \r\nPartial\r\n"),
            std::string::npos)
      << run.out;
}

// On a terminal of 80 columns (and of 60 or 100) every line of the report
// fits; with --wide, or redirected, the table has its full width.
TEST(AreasTest, FitsATerminalOf80Columns) {
  SKIP_WITHOUT_TOOLS();
  TempDir dir;
  FlagBoard board = MakeFlagBoard(dir);
  // A long board root and commands for the settings above the table.
  RunOptions options = OnFlagBoard(dir);
  PtyRunOptions pty;
  pty.working_directory = options.working_directory;
  pty.set = options.set;
  pty.unset = options.unset;
  pty.program = KestranoAreasBinary();
  auto widest = [](const std::string& text) {
    size_t widest = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A warning on standard error is no line of the report.
      if (line.rfind("kestrano-areas: ", 0) == 0) continue;
      size_t columns = 0;
      for (char c : line) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
      widest = std::max(widest, columns);
    }
    return widest;
  };
  struct Case {
    int columns;
    bool wide;
  } cases[] = {{80, false}, {80, true}, {60, false}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + (c.wide ? " --wide" : " fitted"));
    VtermScreen screen(200, c.columns);
    std::vector<std::string> words = {"1", std::to_string(board.last)};
    if (c.wide) words.insert(words.begin(), "--wide");
    PtyRunResult result = RunKestranoInPty(screen, words, pty);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.timed_out);
    const size_t columns = static_cast<size_t>(c.columns);
    if (c.wide) {
      EXPECT_GT(widest(result.written), columns);
    } else {
      EXPECT_LE(widest(result.written), columns) << result.written;
      EXPECT_GE(widest(result.written), columns - 2) << "the room is used";
      // Cut cells say so, and every row and flag is still there.
      EXPECT_NE(result.written.find("\xe2\x80\xa6"), std::string::npos);
      std::string text;
      for (char c : result.written)
        if (c != '\r') text += c;
      size_t rows = 0, flags = 0;
      for (const auto& [area, codes] : FlagsByArea(text, /*wrapped=*/true)) {
        ++rows;
        flags += codes.size();
      }
      size_t expected_flags = 0;
      for (const auto& [area, codes] : board.expected) expected_flags += codes.size();
      EXPECT_EQ(rows, board.expected.size());
      EXPECT_EQ(flags, expected_flags);
    }
  }
  RunResult redirected =
      RunKestranoAreas({"1", std::to_string(board.last)}, options);
  EXPECT_GT(widest(redirected.out), 80u);
}

// What the tool asks of the system, as strace sees it: every file opened
// for reading only, nothing created, removed or renamed, no program started.
TEST(AreasTest, OpensNothingForWritingAndStartsNothing) {
  SKIP_WITHOUT_TOOLS();
  std::string why = StraceUnusable();
  if (!why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  CopyDemoBoard(dir);
  TracedRun run = RunTraced(KestranoAreasBinary(), {"ALL"},
                            {.calls = "%file,%process", .follow_forks = true},
                            OnBoard(dir.path()));
  EXPECT_EQ(run.result.status, 1) << run.result.err;

  const std::set<std::string> changing = {
      "creat",   "truncate", "unlink",   "unlinkat",  "rename",    "renameat",
      "renameat2", "mkdir",  "mkdirat",  "rmdir",     "link",      "linkat",
      "symlink", "symlinkat", "chmod",   "fchmodat",  "chown",     "lchown",
      "fchownat", "utime",   "utimes",   "utimensat", "mknod",     "mknodat",
      "fork",    "vfork",    "clone",    "clone3"};
  std::istringstream lines(run.trace);
  int execs = 0;
  bool read_config = false;
  bool read_database = false;
  std::string line;
  while (std::getline(lines, line)) {
    // "PID call(arguments) = result"
    size_t name = line.find_first_not_of("0123456789 ");
    size_t paren = line.find('(', name);
    if (name == std::string::npos || name == 0 || paren == std::string::npos)
      continue;
    std::string call = line.substr(name, paren - name);
    std::string rest = line.substr(paren + 1);
    EXPECT_EQ(changing.count(call), 0u) << line;
    if (call == "execve") ++execs;
    if (call == "open" || call == "openat") {
      read_config = read_config || rest.find("/KESTRANO.CFG\"") != std::string::npos;
      read_database = read_database || rest.find("/FAREA.DAT\"") != std::string::npos;
      // The platform opens the controlling terminal for the console; the
      // tool never writes to it.
      if (rest.find("\"/dev/tty\"") != std::string::npos) continue;
      for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"})
        EXPECT_EQ(rest.find(flag), std::string::npos) << line;
    }
  }
  EXPECT_EQ(execs, 1);
  EXPECT_TRUE(read_config);
  EXPECT_TRUE(read_database);
}

}  // namespace
}  // namespace kestrano
