// The manual pages render without a warning.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

TEST(ManPageTest, RendersWithoutWarnings) {
  std::string man = FindProgram("man");
  if (man.empty()) GTEST_SKIP() << "no man";
  for (const char* page : {"kestrano.1", "kestrano-areas.1"}) {
    SCOPED_TRACE(page);
    RunOptions options;
    options.set["MANWIDTH"] = "80";
    options.set["LC_ALL"] = "C.UTF-8";
    RunResult result = RunProgram(
        man, {"--warnings", "-l", std::string(KESTRANO_SOURCE_DIR) + "/docs/" + page},
        options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"})
      EXPECT_NE(result.out.find(std::string("\n") + section + "\n"), std::string::npos)
          << section;
  }
  // Backslashes of DOS paths survive the formatter.
  RunResult kestrano = RunProgram(
      man, {"-l", std::string(KESTRANO_SOURCE_DIR) + "/docs/kestrano.1"},
      {.set = {{"MANWIDTH", "80"}}});
  EXPECT_NE(kestrano.out.find("C:\\BBS"), std::string::npos);
  EXPECT_NE(kestrano.out.find("\\MWORK\\FAREA.DAT"), std::string::npos);
}

}  // namespace
}  // namespace kestrano
