// The manual pages render without a warning, and say what a sysop needs:
// every environment variable the programs read, the exit statuses, the
// files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_board.h"
#include "support/temp_board.h"

namespace kestrano {
namespace {

std::string PagePath(const std::string& page) {
  return std::string(KESTRANO_SOURCE_DIR) + "/docs/" + page;
}

TEST(ManPageTest, RendersWithoutWarnings) {
  std::string man = FindProgram("man");
  if (man.empty()) GTEST_SKIP() << "no man";
  struct Page {
    const char* name;
    std::vector<std::string> sections;
    std::vector<std::string> words;  // each somewhere on the page
  } pages[] = {
      {"kestrano.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT", "FILES"},
       {"KESTRANO_DRIVES", "COMSPEC", "NO_COLOR", "TERM", "PATH", "FILES.BK$",
        "KESTRANO.CFG", "371", "code page 437", "cursor"}},
      {"kestrano-areas.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT", "FILES"},
       {"KESTRANO_DRIVES", "COMSPEC", "PATH", "--wide", "host_directory",
        "FAREA.DAT"}},
      {"kestrano-list.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES"},
       {"KESTRANO_AREA", "KESTRANO_AREA_NAME", "FILES.BBS", "FILES.BK$", "--bare",
        "--date-format", "--no-backup", "MM-DD-YY", "DD.MM.YY", "code page 437", "CR LF",
        "SIGTERM"}},
      {"make-farea.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"},
       {"CD-ROM", "371"}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    RunOptions options;
    options.set["MANWIDTH"] = "80";
    options.set["LC_ALL"] = "C.UTF-8";
    options.set["MANROFFSEQ"] = "";
    RunResult result = RunProgram(
        man, {"--warnings", "-E", "UTF-8", "-l", PagePath(page.name)}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const std::string& section : page.sections)
      EXPECT_NE(result.out.find("\n" + section + "\n"), std::string::npos)
          << section;
    for (const std::string& word : page.words)
      EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
  // Backslashes of DOS paths survive the formatter.
  RunResult kestrano = RunProgram(man, {"-l", PagePath("kestrano.1")},
                                  {.set = {{"MANWIDTH", "80"}}});
  EXPECT_NE(kestrano.out.find("C:\\BBS"), std::string::npos);
  EXPECT_NE(kestrano.out.find("\\MWORK\\FAREA.DAT"), std::string::npos);
}

}  // namespace
}  // namespace kestrano
