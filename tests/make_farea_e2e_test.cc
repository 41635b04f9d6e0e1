// make-farea, the built tool, run on real files: the records it writes for
// a description, and the lines it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

#define SKIP_WITHOUT_MAKE_FAREA() \
  if (MakeFareaBinary().empty()) GTEST_SKIP() << "built without make-farea"

std::string DirectoryOf(const std::string& path) {
  return path.substr(0, path.find_last_of('/'));
}

TEST(MakeFareaTest, LiesBesideKestranoInTheBuild) {
  SKIP_WITHOUT_MAKE_FAREA();
  EXPECT_EQ(DirectoryOf(MakeFareaBinary()), DirectoryOf(KestranoBinary()));
}

TEST(MakeFareaTest, WritesOneRecordPerArea) {
  SKIP_WITHOUT_MAKE_FAREA();
  TempDir dir;
  dir.Write("areas.txt",
            "# a comment\r\n"
            "\n"
            "   # an indented comment\n"
            "Uploads | C:\\BBS\\FILES\\UPLOAD | FILES.LST\r\n"
            "\t Tabs and blanks \t|\tC:\\BBS\\T\t| T.LST |\n"
            "Simtel | D:\\SIMTEL | SIMTEL.LST | cd-rom\n"
            "\x80\xcd name | C:\\X | NEW FILES.TXT\n" +
                std::string(40, 'N') + " | C:\\" + std::string(77, 'P') + " | " +
                std::string(80, 'L'));
  // An older, longer file in its place is overwritten whole.
  dir.Write("FAREA.DAT", std::string(9000, 'x'));
  RunResult result = RunProgram(MakeFareaBinary(),
                                {dir.path() + "/areas.txt", dir.path() + "/FAREA.DAT"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.Read("FAREA.DAT"),
            MakeDatabase({{"Uploads", "C:\\BBS\\FILES\\UPLOAD", "FILES.LST"},
                          {"Tabs and blanks", "C:\\BBS\\T", "T.LST"},
                          {"Simtel", "D:\\SIMTEL", "SIMTEL.LST", 1},
                          {"\x80\xcd name", "C:\\X", "NEW FILES.TXT"},
                          {std::string(40, 'N'), "C:\\" + std::string(77, 'P'),
                           std::string(80, 'L')}}));
}

TEST(MakeFareaTest, RefusesWhatIsNoAreaAndWritesNothing) {
  SKIP_WITHOUT_MAKE_FAREA();
  struct Case {
    std::string line;
    std::string said;
  } cases[] = {
      {"Uploads | C:\\UP", "line 2: 2 fields"},
      {"a | b | c | CD-ROM | e", "line 2: 5 fields"},
      {"a | b | c | CDROM", "line 2: the fourth field is \"CDROM\""},
      {std::string(41, 'N') + " | C:\\X | X.LST", "line 2: the name is 41 bytes"},
      {"a | C:\\" + std::string(78, 'P') + " | X.LST", "line 2: the path is 81 bytes"},
      {"a | C:\\X | " + std::string(81, 'L'), "line 2: the list-file name is 81"},
      {std::string("a\0b | C:\\X | X.LST", 18), "line 2: the name holds a NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    dir.Write("areas.txt", "Good | C:\\BBS | G.LST\n" + c.line + "\n");
    dir.Write("FAREA.DAT", "kept");
    RunResult result = RunProgram(MakeFareaBinary(),
                                  {dir.path() + "/areas.txt", dir.path() + "/FAREA.DAT"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_EQ(dir.Read("FAREA.DAT"), "kept");
  }
  // Every bad line is named, in one pass.
  {
    TempDir dir;
    std::string text = "Good | C:\\BBS | G.LST\n";
    for (const Case& c : cases) text += c.line + "\n";
    dir.Write("areas.txt", text);
    RunResult result = RunProgram(MakeFareaBinary(),
                                  {dir.path() + "/areas.txt", dir.path() + "/FAREA.DAT"});
    EXPECT_EQ(result.status, 1);
    int line = 2;
    for (const Case& c : cases) {
      std::string said = "line " + std::to_string(line++) + c.said.substr(6);
      EXPECT_NE(result.err.find(said), std::string::npos) << said << "\n" << result.err;
    }
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'),
              static_cast<long>(std::size(cases)));
    EXPECT_FALSE(dir.Exists("FAREA.DAT"));
  }
  TempDir dir;
  RunResult missing = RunProgram(MakeFareaBinary(),
                                 {dir.path() + "/none.txt", dir.path() + "/FAREA.DAT"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  EXPECT_FALSE(dir.Exists("FAREA.DAT"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"areas.txt"}, {"a", "b", "c"}}) {
    RunResult usage = RunProgram(MakeFareaBinary(), args, {.working_directory = dir.path()});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "usage: make-farea AREAS.TXT FAREA.DAT\n");
  }
}

}  // namespace
}  // namespace kestrano
