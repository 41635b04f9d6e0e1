// The run driver and the failure handler, on a board in memory: which
// message each failure gives, where the run goes on, what ran after, and
// the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_driver.h"
#include "run/stage_marker.h"
#include "support/board.h"
#include "support/memory_platform.h"
#include "support/recording_console.h"

namespace kestrano {
namespace {

using Lines = std::vector<std::string>;

constexpr char kDatabase[] = "C:\\BBS\\MWORK\\FAREA.DAT";
constexpr char kBanner[] =
    "Kestrano Version 1.0 by Tamsvold\n"
    "Tamsvold's File Area List Organizer\n";

// The four lines are the board root, the purge switch and the two commands. The CR LF ends matter:
// the UnixLineEnds cases show that a file with bare LF ends is refused.
const char kConfig[] = "C:\\BBS\r\nY\r\nMAKELIST\r\nSORTLIST\r\n";

// The commands one processed area hands over, purge switch on.
Lines AreaCommands(const std::string& drive, const std::string& dir,
                   const std::string& list) {
  // The purge stands last on purpose: tests that expect no purge take it off with pop_back(). The
  // drive has a line of its own because CD on DOS does not change the current drive.
  return {drive, "CD " + dir, "MAKELIST " + list, "SORTLIST " + list,
          "DEL FILES.BK$"};
}

// A board of four areas in memory, with the purge on. Run() may be called several times in one
// test, and the platform and console keep their records from one call to the next, so such a test
// clears the ones it compares.
class RunDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // COMSPEC names the interpreter: DEL is handed over too.
    platform.interpreter_named = true;
    platform.File("KESTRANO.CFG") = kConfig;
    // An area's number is its place in this list, counted from 1. Record n starts at (n - 1) *
    // kAreaRecordSize, so Area Two begins one record size into the file.
    platform.File(kDatabase) = MakeDatabase({
        {"Area One", "D:\\ONE", "ONE.LST"},
        {"Area Two", "G:\\TWO", "TWO.LST"},
        {"Area Three", "E:\\THREE", "THREE.LST"},
        {"Area Four", "D:\\FOUR", "FOUR.LST"},
    });
    for (const char* area : {"D:\\ONE", "G:\\TWO", "E:\\THREE", "D:\\FOUR"})
      platform.AddDirectory(area);
  }

  // Each call makes a new driver, so nothing the driver itself holds passes from one run to the
  // next; only the platform and the console do.
  int Run(const std::string& tail) {
    platform.command_tail = tail;
    RunDriver driver(platform, console);
    int status = driver.Run();
    // Copied into the fixture because the driver, and its values with it, is gone when this
    // function returns.
    stage = driver.values().stage_marker;
    return status;
  }

  // What the console showed after the banner.
  std::string AfterBanner() const {
    // The banner must be there, but ASSERT cannot be used for it: it returns without a value, and
    // this function returns a string.
    std::string shown = console.Shown();
    size_t banner = shown.find(kBanner);
    EXPECT_NE(banner, std::string::npos) << shown;
    // sizeof counts the closing NUL, so the search starts at the first character after the banner.
    // The rest of that line is skipped, and what is returned starts on the line below it.
    size_t notice = shown.find('\n', banner + sizeof(kBanner) - 1);
    return shown.substr(notice + 1);
  }

  // An empty part adds nothing, so an area that stopped before its first hand-over can be given as
  // {} without a special case.
  static Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  static std::string Report(const std::string& list, int area,
                            const std::string& name) {
    // The blank and line end after the number come from printing the number, not from the name:
    // the report's calls, listed in ReportColours, go from "number 1" to "line Area One" with only
    // a colour between. For area 2 the text reads "# 2 ", a line end, then "Area Two".
    return "\nCreating " + list + " for File Area # " + std::to_string(area) +
           " \n" + name + "\n";
  }

  // The run starts in C:\, where KESTRANO.CFG is.
  MemoryPlatform platform{"C=/c;D=/d;E=/e;G=/g"};
  RecordingConsole console;
  // The stage marker that the latest Run() ended with.
  std::string stage;
  // The hand-overs of the finish step for the root in kConfig: first its drive, then its
  // directory. A root without a drive gives the CD alone, as
  // BoardRootWithoutDriveRunsNoDriveCommand checks.
  const Lines finish = {"C:", "CD C:\\BBS"};
};

TEST_F(RunDriverTest, OnlyTheCommandsOfAnAreaCarryTheArea) {
  // The two commands and the purge of each area; not its drive change and
  // CD, and nothing of the finish step.
  EXPECT_EQ(Run("1 2"), 0);
  std::vector<bool> carried;
  for (const CommandRequest& request : platform.requests)
    carried.push_back(request.area != nullptr);
  // One entry for each line of AreaCommands, in its order: drive and CD without the area, then the
  // two commands and the purge with it. Two areas and the two finish lines make twelve requests.
  const std::vector<bool> area = {false, false, true, true, true};
  std::vector<bool> expected = area;
  expected.insert(expected.end(), area.begin(), area.end());
  expected.insert(expected.end(), {false, false});
  EXPECT_EQ(carried, expected);
}

TEST_F(RunDriverTest, EmptyCommandLineShowsUsageAndTouchesNothing) {
  // A line of blanks counts as empty. A tab does not: the TabOnly case below gets the "Non
  // Numeric" message and status 2 instead of the usage text.
  for (const char* tail : {"", "    "}) {
    console.events.clear();
    platform.opened.clear();
    EXPECT_EQ(Run(tail), 0);
    ASSERT_FALSE(console.events.empty());
    EXPECT_EQ(console.events.front(), "clear");
    // The usage text must also come up where there is no board, so not even the configuration file
    // may be opened for it.
    EXPECT_TRUE(platform.opened.empty());
    EXPECT_TRUE(platform.commands.empty());
    EXPECT_EQ(stage, "");
  }
}

TEST_F(RunDriverTest, TypicalRunVisitsEachAreaThenReturnsToTheRoot) {
  EXPECT_EQ(Run("2 3"), 0);
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("G:", "G:\\TWO", "TWO.LST"),
                  AreaCommands("E:", "E:\\THREE", "THREE.LST"), finish}));
  EXPECT_EQ(AfterBanner(), Report("TWO.LST", 2, "Area Two") +
                               Report("THREE.LST", 3, "Area Three"));
  // Both files are opened once and in this order, since the path of the database comes from the
  // configuration. Visiting two areas does not open the database again.
  EXPECT_EQ(platform.opened, (Lines{"KESTRANO.CFG", kDatabase}));
  // The marker keeps this value after a run that ended with 0. It tells how far the run got and is
  // no sign of a failure.
  EXPECT_EQ(stage, kStageNoDirectory);
}

TEST_F(RunDriverTest, ReportColours) {
  Run("1");
  Lines expected = {"line ",         "colour 3",  "text Creating ",
                    "text ONE.LST",  "colour 3",  "text  for File Area #",
                    "colour 11",     "number 1",  "colour 11",
                    "line Area One"};
  // std::search wants the events next to each other and in order, so the second "colour 11" counts
  // as well: leaving it out as needless would fail here.
  auto at = std::search(console.events.begin(), console.events.end(),
                        expected.begin(), expected.end());
  EXPECT_NE(at, console.events.end());
}

// The run over a table of cases, each named by its title.
template <typename Case>
class RunDriverCaseTest : public RunDriverTest,
                          public ::testing::WithParamInterface<Case> {
 public:
  // GoogleTest makes this part of the test's name, so a title must be unique in its table and hold
  // only letters, digits and underscores.
  static std::string Title(const ::testing::TestParamInfo<Case>& info) {
    return info.param.title;
  }
};

// The stages before the loop: message, continuation, what ran.
struct EarlyFailureCase {
  // One run that ends before any area is processed. The failures in the table end with status 2,
  // the default here, and the two empty ranges with 0.
  const char* title;
  const char* tail;
  const char* config;  // nullptr: no configuration file
  bool database;
  std::string shown;
  // In the table this is false where the configuration, the database or the range of a number
  // stops the run, and true for the "Non Numeric" failures and for the empty ranges.
  bool finish_runs;
  int status = 2;
  std::string reason = "";  // the line on standard error, or none
};

// GoogleTest finds this by argument lookup and prints the title of a failing case; without it, it
// would dump the bytes of the struct.
void PrintTo(const EarlyFailureCase& c, std::ostream* os) { *os << c.title; }

using EarlyFailureTest = RunDriverCaseTest<EarlyFailureCase>;

TEST_P(EarlyFailureTest, MessageAndContinuation) {
  const EarlyFailureCase& c = GetParam();
  // SetUp has already put a good configuration and database in place, so a case only takes away or
  // replaces what it needs to be wrong.
  if (c.config == nullptr)
    platform.RemoveFile("KESTRANO.CFG");
  else
    platform.File("KESTRANO.CFG") = c.config;
  if (!c.database) platform.RemoveFile(kDatabase);

  EXPECT_EQ(Run(c.tail), c.status);
  EXPECT_EQ(AfterBanner(), c.shown);
  // No area command may appear in any of these cases, so the list is either the finish step alone
  // or empty.
  EXPECT_EQ(platform.commands, c.finish_runs ? finish : Lines{});
  EXPECT_EQ(platform.reports, c.reason.empty() ? Lines{} : Lines{c.reason});
  // The message comes in colour 7, the colour the failure handler sets.
  if (!c.shown.empty()) {
    auto colour = std::find(console.events.begin(), console.events.end(),
                            "colour 7");
    ASSERT_NE(colour, console.events.end());
  }
}

// The console shows this same text for a configuration that is absent, empty, too short or has
// Unix line ends. Only the line on standard error tells these apart.
const std::string kNoConfig =
    "File Not Found - KESTRANO.CFG\n"
    "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!\n";
// Also shown for a number out of range, although the database is there; again the line on standard
// error gives the real cause.
const std::string kNoFarea = "File Not Found - FAREA.DAT\n";
const std::string kNonNumeric =
    "ERROR - Non Numeric Value entered on command line!\n";

const std::string kConfigNeedsFour =
    "; it needs four: the board root, the purge switch and two commands";
const std::string kNoArea = ": no such area; areas are numbered from 1";

// The two words are not judged alike. A first word such as ABC or 0 is an error, while "2 ABC"
// merely gives an empty range and ends with 0. The range of 16 bits holds for both: 40000 is above
// 32767 and stops the run as second word too, even after ALL.
INSTANTIATE_TEST_SUITE_P(
    Stages, EarlyFailureTest,
    ::testing::Values(
        EarlyFailureCase{"NoConfigFile", "1", nullptr, true, kNoConfig, false, 2,
                         "cannot open KESTRANO.CFG in the current directory, "
                         "/c: No such file or directory"},
        EarlyFailureCase{"EmptyConfig", "1", "", true, kNoConfig, false, 2,
                         "KESTRANO.CFG in /c holds no line" + kConfigNeedsFour},
        EarlyFailureCase{"ThreeLineConfig", "1", "C:\\BBS\r\nY\r\nA\r\n", true,
                         kNoConfig, false, 2,
                         "KESTRANO.CFG in /c ends after line 3" + kConfigNeedsFour},
        EarlyFailureCase{"UnixLineEnds", "1", "C:\\BBS\nY\nA\nB\n", true,
                         kNoConfig, false, 2,
                         "KESTRANO.CFG in /c has Unix line ends (LF); its lines "
                         "must end in CR LF, as on DOS"},
        EarlyFailureCase{"UnixLineEndsAfterLineTwo", "1",
                         "C:\\BBS\r\nY\r\nA\nB\n", true, kNoConfig, false, 2,
                         "KESTRANO.CFG in /c has Unix line ends (LF); its lines "
                         "must end in CR LF, as on DOS"},
        EarlyFailureCase{"NoDatabase", "1", kConfig, false, kNoFarea, false, 2,
                         "cannot open the area database C:\\BBS\\MWORK\\FAREA.DAT, "
                         "host path /c/BBS/MWORK/FAREA.DAT: No such file or "
                         "directory"},
        EarlyFailureCase{"NumberTooLarge", "40000", kConfig, true, kNoFarea,
                         false, 2,
                         "the command-line word 40000 is no area number: it "
                         "lies outside -32768 to 32767"},
        EarlyFailureCase{"AllWithBadSecondWord", "ALL 40000", kConfig, true,
                         kNoFarea, false, 2,
                         "the command-line word 40000 is no area number: it "
                         "lies outside -32768 to 32767"},
        // A word that is no number says so, and where the help is.
        EarlyFailureCase{"NotANumber", "ABC", kConfig, true, kNonNumeric, true,
                         2, "area 0: \"ABC\" is not a number (areas are"
                            " numbered from 1); kestrano --help shows how to"
                            " use it"},
        EarlyFailureCase{"ZeroFirst", "0 5", kConfig, true, kNonNumeric, true, 2,
                         "area 0" + kNoArea},
        EarlyFailureCase{"NegativeFirst", "-3 4", kConfig, true, kNonNumeric,
                         true, 2, "area -3" + kNoArea},
        EarlyFailureCase{"TabOnly", "\t", kConfig, true, kNonNumeric, true, 2,
                         "area 0: the command line holds no word (areas are"
                         " numbered from 1); kestrano --help shows how to use"
                         " it"},
        // An empty range visits no area and fails none.
        EarlyFailureCase{"ReversedRange", "3 1", kConfig, true, "", true, 0},
        EarlyFailureCase{"SecondWordNotANumber", "2 ABC", kConfig, true, "",
                         true, 0}),
    EarlyFailureTest::Title);

// The range 0 to 5 is not cut down to 1 to 5: a first number below 1 stops the run before any
// area. The stage marker, which the table above does not look at, is checked here.
TEST_F(RunDriverTest, NonNumericClosesTheDatabaseAtTheEndAndRunsNoArea) {
  EXPECT_EQ(Run("0 5"), 2);
  EXPECT_EQ(stage, kStageNonNumeric);
  EXPECT_EQ(platform.commands, finish);
}

// A failure injected at each step of a pass of area 2: the message, then
// area 3 runs in full.
struct PassFailureCase {
  const char* title;
  // The platform records a command even when it makes it fail, so this line is also the last one
  // in area_two_ran.
  std::string failing_command;  // a hand-over that fails, or ""
  // A size of 0 means that no field is damaged.
  FieldPlace field_without_nul{0, 0};
  std::string console_fails_at;  // a console event that fails, or ""
  Lines area_two_ran;            // what area 2 handed over before it stopped
  // The message names the list file read last, not the area that failed. Until area 2 has read its
  // own list-file field the name is still ONE.LST from area 1; after that it is TWO.LST.
  std::string message;           // the "No Directory" line
  bool report_shown;             // area 2's report reached the console
  std::string reason;            // the line on standard error
};

void PrintTo(const PassFailureCase& c, std::ostream* os) { *os << c.title; }

using PassFailureTest = RunDriverCaseTest<PassFailureCase>;

TEST_P(PassFailureTest, ReportsAndGoesOnWithTheNextArea) {
  const PassFailureCase& c = GetParam();
  if (!c.failing_command.empty())
    platform.failing_commands.insert(c.failing_command);
  // Only record 2 is damaged, so areas 1 and 3 must run in full around it.
  if (c.field_without_nul.size != 0)
    FillFieldWithoutNul(platform.File(kDatabase).bytes, 2, c.field_without_nul);
  if (!c.console_fails_at.empty()) console.fail_at = c.console_fails_at;

  // Status 1 means that the run went through its areas but something failed on the way; the early
  // failures above give 2.
  EXPECT_EQ(Run("1 3"), 1);
  EXPECT_EQ(platform.reports, Lines{"area 2: " + c.reason});
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("D:", "D:\\ONE", "ONE.LST"), c.area_two_ran,
                  AreaCommands("E:", "E:\\THREE", "THREE.LST"), finish}));
  std::string area_two =
      c.report_shown ? Report("TWO.LST", 2, "Area Two") : std::string();
  // Area 2's report, if it got that far, comes before its failure line, and area 3 starts with a
  // report of its own as if nothing had happened.
  EXPECT_EQ(AfterBanner(), Report("ONE.LST", 1, "Area One") + area_two +
                               "File Not Found - " + c.message + "\n" +
                               Report("THREE.LST", 3, "Area Three"));
}

// The cases follow the order of a pass. Name and path are taken from the record before the first
// hand-over, so damage there leaves area_two_ran empty. The list-file field is read only after the
// CD, and the report comes before the commands. A first command that cannot be handed over also
// stops the second one and the purge.
INSTANTIATE_TEST_SUITE_P(
    Steps, PassFailureTest,
    ::testing::Values(
        PassFailureCase{"AreaPathWithoutNul", "", kAreaPath, "", {}, "ONE.LST",
                        false,
                        "the path field of its record (81 bytes at offset 47) "
                        "holds no NUL byte"},
        PassFailureCase{"AreaNameWithoutNul", "", kAreaName, "", {}, "ONE.LST",
                        false,
                        "the name field of its record (41 bytes at offset 6) "
                        "holds no NUL byte"},
        PassFailureCase{"DriveChange", "G:", {0, 0}, "", {"G:"}, "ONE.LST",
                        false, "cannot be handed over"},
        PassFailureCase{"DirectoryChange", "CD G:\\TWO", {0, 0}, "",
                        {"G:", "CD G:\\TWO"}, "ONE.LST", false,
                        "cannot be handed over"},
        PassFailureCase{"ListFileWithoutNul", "", kListFileName, "",
                        {"G:", "CD G:\\TWO"}, "ONE.LST", false,
                        "the list-file field of its record (81 bytes at offset "
                        "209) holds no NUL byte"},
        PassFailureCase{"FirstCommand", "MAKELIST TWO.LST", {0, 0}, "",
                        {"G:", "CD G:\\TWO", "MAKELIST TWO.LST"}, "TWO.LST",
                        true,
                        "FILES.BK$ kept: the first command: cannot be handed over"},
        PassFailureCase{"SecondCommand", "SORTLIST TWO.LST", {0, 0}, "",
                        {"G:", "CD G:\\TWO", "MAKELIST TWO.LST",
                         "SORTLIST TWO.LST"},
                        "TWO.LST", true,
                        "FILES.BK$ kept: the second command: cannot be handed "
                        "over"}),
    PassFailureTest::Title);

// How area 2's commands end decides its purge, a line on standard error
// and the exit status; the console and the next area are as always.
TEST_F(RunDriverTest, ACommandThatDoesNotSucceedKeepsTheBackup) {
  // These commands were handed over and then ended badly, or were refused. Unlike a failed
  // hand-over, this does not end the pass: the second command still runs, and just the purge is
  // left out.
  CommandOutcome status_127{.started_program = true, .exit_status = 127};
  CommandOutcome status_1{.started_program = true, .exit_status = 1};
  CommandOutcome killed{.started_program = true, .signal_number = 9};
  CommandOutcome refused{.refused = true};
  CommandOutcome status_0{.started_program = true};
  struct Case {
    const char* title;
    const char* purge;
    CommandOutcome first, second;
    Lines reports;
  };
  // The wording depends on the purge switch: "FILES.BK$ kept" appears only where a purge would
  // otherwise have followed. When both commands fail, each gets its own line, the first command's
  // first.
  const Case cases[] = {
      {"FirstFails", "Y", status_127, status_0,
       {"area 2: FILES.BK$ kept: the first command ended with status 127"}},
      {"SecondFails", "Y", status_0, status_1,
       {"area 2: FILES.BK$ kept: the second command ended with status 1"}},
      {"SecondKilled", "Y", status_0, killed,
       {"area 2: FILES.BK$ kept: the second command ended by signal 9 (Killed)"}},
      {"BothFail", "Y", status_1, status_127,
       {"area 2: FILES.BK$ kept: the first command ended with status 1",
        "area 2: FILES.BK$ kept: the second command ended with status 127"}},
      {"FirstRefused", "Y", refused, status_0,
       {"area 2: FILES.BK$ kept: the first command was not run: the line holds "
        "only the list-file name, which is no command"}},
      {"PurgeOff", "N", status_127, status_0,
       {"area 2: the first command ended with status 127"}},
      {"AllSucceed", "Y", status_0, status_0, {}},
  };
  // All cases share one fixture, so the records are cleared and the configuration, whose second
  // line is the purge switch, is written anew each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    platform.commands.clear();
    platform.reports.clear();
    console.events.clear();
    platform.File("KESTRANO.CFG") =
        "C:\\BBS\r\n" + std::string(c.purge) + "\r\nMAKELIST\r\nSORTLIST\r\n";
    // The key is the whole command line with its list file, so the same commands in areas 1 and 3
    // keep their usual outcome.
    platform.outcomes = {{"MAKELIST TWO.LST", c.first},
                         {"SORTLIST TWO.LST", c.second}};

    EXPECT_EQ(Run("1 3"), c.reports.empty() ? 0 : 1);
    EXPECT_EQ(platform.reports, c.reports);
    Lines area_two = AreaCommands("G:", "G:\\TWO", "TWO.LST");
    bool purge = c.purge[0] == 'Y';
    // The purge is the last entry of AreaCommands. A failed command drops it for area 2 alone;
    // with the switch off it goes from all three areas.
    if (!purge || !c.reports.empty()) area_two.pop_back();  // no DEL
    Lines area_one = AreaCommands("D:", "D:\\ONE", "ONE.LST");
    Lines area_three = AreaCommands("E:", "E:\\THREE", "THREE.LST");
    if (!purge) area_one.pop_back(), area_three.pop_back();
    EXPECT_EQ(platform.commands, Join({area_one, area_two, area_three, finish}));
    // There is no "File Not Found" line here: a command that ran and failed is told on standard
    // error only and does not reach the failure handler.
    EXPECT_EQ(AfterBanner(), Report("ONE.LST", 1, "Area One") +
                                 Report("TWO.LST", 2, "Area Two") +
                                 Report("THREE.LST", 3, "Area Three"));
  }
}

TEST_F(RunDriverTest, PurgeFailureNamesEachAreasOwnListFile) {
  // The purge line is the same in every area, so this one entry makes it fail in both. By then
  // each area has read its own list file, which is why the two messages differ.
  platform.failing_commands = {"DEL FILES.BK$"};
  EXPECT_EQ(Run("1 2"), 1);
  EXPECT_EQ(platform.reports,
            (Lines{"area 1: the purge: cannot be handed over",
                   "area 2: the purge: cannot be handed over"}));
  EXPECT_EQ(AfterBanner(), Report("ONE.LST", 1, "Area One") +
                               "File Not Found - ONE.LST\n" +
                               Report("TWO.LST", 2, "Area Two") +
                               "File Not Found - TWO.LST\n");
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("D:", "D:\\ONE", "ONE.LST"),
                  AreaCommands("G:", "G:\\TWO", "TWO.LST"), finish}));
}

TEST_F(RunDriverTest, FailureWhileReportingGoesOnWithTheNextArea) {
  // The report is written between the CD and the first command, so area 2 stops with two commands
  // handed over. Its list file is already known, and the message names TWO.LST.
  console.fail_at = "line Area Two";
  EXPECT_EQ(Run("1 3"), 1);
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("D:", "D:\\ONE", "ONE.LST"), {"G:", "CD G:\\TWO"},
                  AreaCommands("E:", "E:\\THREE", "THREE.LST"), finish}));
  EXPECT_NE(console.Shown().find("# 2 \nFile Not Found - TWO.LST\n"),
            std::string::npos);
}

TEST_F(RunDriverTest, FirstPassFailureBeforeTheListFileNamesNothing) {
  FillFieldWithoutNul(platform.File(kDatabase).bytes, 1, kAreaPath);
  EXPECT_EQ(Run("1 2"), 1);
  // No list-file name has been read yet in this run, so nothing follows the dash. The run still
  // goes on with area 2.
  EXPECT_EQ(AfterBanner(),
            "File Not Found - \n" + Report("TWO.LST", 2, "Area Two"));
}

TEST_F(RunDriverTest, RepeatedFailuresInLaterPassesAreEachReported) {
  platform.failing_commands = {"CD G:\\TWO", "CD E:\\THREE"};
  EXPECT_EQ(Run("1 4"), 1);
  EXPECT_EQ(platform.reports, (Lines{"area 2: cannot be handed over",
                                     "area 3: cannot be handed over"}));
  // Areas 2 and 3 both stop at their CD, before reading a list file, so both messages repeat
  // ONE.LST. Area 4 then runs as usual, which shows that two failures in a row leave nothing
  // behind.
  EXPECT_EQ(AfterBanner(), Report("ONE.LST", 1, "Area One") +
                               "File Not Found - ONE.LST\n"
                               "File Not Found - ONE.LST\n" +
                               Report("FOUR.LST", 4, "Area Four"));
  EXPECT_EQ(platform.commands.back(), "CD C:\\BBS");
}

TEST_F(RunDriverTest, RecordReadFailureInALaterPassGoesOn) {
  // The value is a byte offset: with one record size, record 1 can still be read and every later
  // one fails. Those areas stop before their drive change, so no command of theirs appears.
  platform.File(kDatabase).fail_reads_from = kAreaRecordSize;  // record 2 on
  EXPECT_EQ(Run("1 3"), 1);
  EXPECT_EQ(platform.reports,
            (Lines{"area 2: cannot read record 2 of the area database",
                   "area 3: cannot read record 3 of the area database"}));
  EXPECT_EQ(AfterBanner(), Report("ONE.LST", 1, "Area One") +
                               "File Not Found - ONE.LST\n"
                               "File Not Found - ONE.LST\n");
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("D:", "D:\\ONE", "ONE.LST"), finish}));
}

// The first record counts as part of checking the command line, not as a pass. Failing to read it
// therefore gives the "Non Numeric" message and status 2, and areas 2 and 3 are not tried, unlike
// in the test above.
TEST_F(RunDriverTest, FirstRecordReadFailureGoesToTheFinishStep) {
  platform.File(kDatabase).MakeUnreadable();
  EXPECT_EQ(Run("1 3"), 2);
  EXPECT_EQ(platform.reports,
            Lines{"area 1: cannot read record 1 of the area database"});
  EXPECT_EQ(AfterBanner(), kNonNumeric);
  EXPECT_EQ(platform.commands, finish);
}

TEST_F(RunDriverTest, CdRomAreaIsPassedOverSilently) {
  // The fourth value marks a CD-ROM area when it is exactly 1. 0x0101 is 257: its low byte is 1 as
  // well, yet that area is processed, so the whole value has to be compared.
  platform.File(kDatabase) = MakeDatabase({
      {"One", "D:\\ONE", "ONE.LST"},
      {"Disc", "F:\\DISC", "DISC.LST", 1},
      {"Not a disc", "D:\\NOT", "NOT.LST", 0x0101},
  });
  platform.AddDirectory("D:\\NOT");
  // Passing over an area is no failure, so the status stays 0. ALL also has to stop after the
  // third record without reporting the missing fourth.
  EXPECT_EQ(Run("ALL"), 0);
  EXPECT_EQ(platform.commands,
            Join({AreaCommands("D:", "D:\\ONE", "ONE.LST"),
                  AreaCommands("D:", "D:\\NOT", "NOT.LST"), finish}));
}

TEST_F(RunDriverTest, FinishStepFailureIsReportedOnceAndEndsTheRun) {
  struct Case {
    const char* tail;
    std::string message;
  };
  // What was not found is the board root, after an area as after an
  // empty range: no list file and no "Non Numeric" message for it.
  for (const Case& c : {Case{"1", "Area One\nFile Not Found - C:\\BBS\n"},
                        Case{"3 1", "File Not Found - C:\\BBS\n"}}) {
    SCOPED_TRACE(c.tail);
    platform.commands.clear();
    platform.reports.clear();
    console.events.clear();
    platform.failing_commands = {"CD C:\\BBS"};
    EXPECT_EQ(Run(c.tail), 1);
    EXPECT_EQ(platform.reports,
              Lines{"back to the board root C:\\BBS (line 1 of KESTRANO.CFG):"
                    " cannot be handed over"});
    std::string shown = AfterBanner();
    // Without this check the subtraction below would wrap round on a text shorter than the
    // message, and substr would throw.
    ASSERT_GE(shown.size(), c.message.size());
    EXPECT_EQ(shown.substr(shown.size() - c.message.size()), c.message);
    // A failure in the finish step must not lead back to the finish step, or the run would never
    // end.
    EXPECT_EQ(std::count(platform.commands.begin(), platform.commands.end(),
                         "CD C:\\BBS"),
              1);
  }
}

TEST_F(RunDriverTest, LoopEndsAfterArea32767) {
  platform.File(kDatabase) = "";
  // This is the highest number a command line may give, and a signed 16-bit number has no value
  // above it. The loop must therefore end after this pass by itself, not by counting one further.
  EXPECT_EQ(Run("32767"), 1);
  // The record past the end reads as zeros: no directory, one message.
  EXPECT_EQ(AfterBanner(), "File Not Found - \n");
  EXPECT_EQ(platform.commands, finish);
}

TEST_F(RunDriverTest, BoardRootWithoutDriveRunsNoDriveCommand) {
  // None of these roots has a colon as its second character, so there is no drive to change to and
  // the finish step is the CD alone.
  for (const char* root : {"", "X", "/srv/bbs"}) {
    SCOPED_TRACE(root);
    std::string database = std::string(root) + "\\MWORK\\FAREA.DAT";
    platform.File("KESTRANO.CFG") = std::string(root) + "\r\nN\r\nA\r\nB\r\n";
    // The file may be empty but must exist, or the run would stop before the finish step. The
    // range "2 1" is empty, so no record is needed.
    platform.File(database) = "";
    platform.commands.clear();
    EXPECT_EQ(Run("2 1"), 0);
    EXPECT_EQ(platform.commands, (Lines{"CD " + std::string(root)}));
  }
}

TEST_F(RunDriverTest, FailureInsideTheHandlerIsAFatalStop) {
  // The failed CD brings in the failure handler, and the handler then fails itself when it sets
  // its colour. That comes before its message, so the console shows the fatal error and no "File
  // Not Found".
  platform.failing_commands = {"CD D:\\ONE"};
  console.fail_at = "colour 7";
  for (bool terminals : {false, true}) {
    SCOPED_TRACE(terminals);
    // Each run starts where the one before left the drives (the stop
    // leaves them at D:\), and finds KESTRANO.CFG there.
    platform.File("KESTRANO.CFG") = kConfig;
    // The wait for a key is expected only when input and output are both terminals; otherwise a
    // run in a script would hang on it.
    platform.input_is_terminal = platform.output_is_terminal = terminals;
    platform.commands.clear();
    platform.keys_waited = 0;
    EXPECT_EQ(Run("1 2"), 255);
    // Nothing runs after a fatal stop: no next area, no finish step.
    EXPECT_EQ(platform.commands, (Lines{"D:", "CD D:\\ONE"}));
    EXPECT_EQ(platform.keys_waited, terminals ? 1 : 0);
    std::string shown = console.Shown();
    EXPECT_NE(shown.find("\nFatal error: "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("File Not Found"), std::string::npos);
    EXPECT_EQ(shown.find("Hit any key to return to system") != std::string::npos,
              terminals);
  }
}

TEST_F(RunDriverTest, HandlerIsArmedAgainAfterEachContinuation) {
  // Failing colour 7 from its second use on: the first failure is handled,
  // the second one, in the handler, is fatal.
  platform.failing_commands = {"CD D:\\ONE", "CD G:\\TWO"};
  console.fail_at = "colour 7";
  console.fail_after = 1;
  EXPECT_EQ(Run("1 3"), 255);
  // Area 2's lines show that the run went on after the first failure. Area 3 and the finish step
  // are absent because the second failure was fatal.
  EXPECT_EQ(platform.commands,
            (Lines{"D:", "CD D:\\ONE", "G:", "CD G:\\TWO"}));
}

}  // namespace
}  // namespace kestrano
