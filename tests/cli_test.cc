// The built program, run for real in a temporary directory.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrano
