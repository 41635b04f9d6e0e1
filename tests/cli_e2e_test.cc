// The built program, run for real in a temporary directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_board.h"

namespace kestrano {
namespace {

TEST(CliTest, NoArgumentsShowsTheUsageScreen) {
  TempDir dir;
  RunResult result = RunKestrano({}, {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("Usage: KESTRANO n1 [n2] [ALL]\r\n"),
            std::string::npos)
      << result.out;
}

TEST(CliTest, NoConfigurationFileIsReportedAfterTheBanner) {
  TempDir dir;
  RunResult result = RunKestrano({"1"}, {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out.substr(0, 36), "Kestrano Version 1.0 by Tamsvold\r\nTa");
  std::string expected =
      "File Not Found - KESTRANO.CFG\r\n"
      "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!\r\n";
  ASSERT_GE(result.out.size(), expected.size());
  EXPECT_EQ(result.out.substr(result.out.size() - expected.size()), expected);
}

// --help and --version, as the only word, are what every Unix tool takes
// them for; every other command line is read as the DOS program read it.
TEST(CliTest, HelpAndVersionAsTheOnlyWord) {
  TempDir dir;
  RunResult usage = RunKestrano({}, {.working_directory = dir.path()});
  RunResult help = RunKestrano({"--help"}, {.working_directory = dir.path()});
  EXPECT_EQ(help.status, 0);
  // The usage screen, and below it what the program reads, the
  // environment, the exit statuses, the dry run and the manual.
  ASSERT_EQ(help.out.rfind(usage.out, 0), 0u) << help.out;
  std::string below = help.out.substr(usage.out.size());
  for (const char* named :
       {"KESTRANO.CFG in the current directory", "MWORK\\FAREA.DAT",
        "KESTRANO_DRIVES", "COMSPEC", "NO_COLOR", "Exit status: 0", "1 an area",
        "2 the run stopped before its first area", "255", "kestrano-areas",
        "man kestrano"})
    EXPECT_NE(below.find(named), std::string::npos) << named << "\n" << below;
  EXPECT_EQ(help.err, "");

  RunResult version = RunKestrano({"--version"}, {.working_directory = dir.path()});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kestrano " KESTRANO_VERSION "\n");
  EXPECT_EQ(version.err, "");

  // No configuration here: a real run stops before its first area.
  const std::vector<std::string> runs[] = {
      {"--HELP"}, {"--help", "1"}, {"1", "--help"}, {"-h"}, {"--version", "1"},
      {"--versio"}, {" --help"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(testing::PrintToString(args));
    RunResult run = RunKestrano(args, {.working_directory = dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out.rfind("Kestrano Version 1.0 by Tamsvold\r\n", 0), 0u) << run.out;
  }
}

}  // namespace
}  // namespace kestrano
