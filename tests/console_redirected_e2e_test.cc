// The console on redirected output: the byte stream, byte for byte, and
// what still reaches the controlling terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "run/banner.h"
#include "support/memory_platform.h"
#include "support/temp_board.h"
#include "support/usage_text.h"

namespace kestrano {
namespace {

// Tests in this fixture share one in-memory platform and one console, which is not made until a
// test first calls console(). A test can therefore set has_terminal, screen_size or the
// environment on platform_ beforehand, and the console starts with them in place.
class ConsoleRedirectedTest : public ::testing::Test {
 protected:
  Console& console() {
    if (!console_) console_ = MakeConsole(platform_);
    return *console_;
  }
  MemoryPlatform platform_;
  // Declared after platform_ so that it is destroyed first, while the platform it was made from
  // still exists.
  std::unique_ptr<Console> console_;
};

// An item that does not fit the rest of the line gets one line end before it and is then written
// whole. With 69 columns used, 11 bytes end exactly at 80, while 12 would reach 81 and move down.
// The 200-byte item is not broken again at column 80, as it would be on a screen.
TEST_F(ConsoleRedirectedTest, ItemRuleLineEnds) {
  const std::string x69(69, 'x');  // the cursor then stands in column 70
  const struct {
    std::string name;
    std::string item;
    std::string out;
  } cases[] = {
      {"fits exactly", std::string(11, 'a'), x69 + std::string(11, 'a')},
      {"one too long", std::string(12, 'a'),
       x69 + "\r\n" + std::string(12, 'a')},
      {"longer than a line", std::string(200, 'a'),
       x69 + "\r\n" + std::string(200, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform and console for each case, so that neither the collected output nor the
    // column carries over.
    MemoryPlatform platform;
    std::unique_ptr<Console> console = MakeConsole(platform);
    console->PrintText(x69);
    console->PrintText(c.item);
    EXPECT_EQ(platform.output, c.out);
  }
}

// A full line does not end itself: the line end after the 80 a's is the only one there. The one
// after the b's comes from "c" not fitting, and the last call, made in column 1, gives an empty
// line.
TEST_F(ConsoleRedirectedTest, FullLineThenLineEndAndNextItem) {
  console().PrintText(std::string(80, 'a'));
  console().PrintTextLine("");
  console().PrintText(std::string(80, 'b'));
  console().PrintText("c");
  console().PrintTextLine("");
  console().PrintTextLine("");
  EXPECT_EQ(platform_.output, std::string(80, 'a') + "\r\n" +
                                  std::string(80, 'b') + "\r\nc\r\n\r\n");
}

TEST_F(ConsoleRedirectedTest, NumberLines) {
  for (int16_t n : {0, 12, -5, 32767, -32768}) console().PrintNumberLine(n);
  EXPECT_EQ(platform_.output, " 0 \r\n 12 \r\n-5 \r\n 32767 \r\n-32768 \r\n");
}

TEST_F(ConsoleRedirectedTest, BytesGoUnchangedButLineEnds) {
  using namespace std::string_literals;
  // The s suffix keeps the final NUL in the string; a plain literal would stop at it.
  console().PrintText("a\nb\rc\x07\x08\x0b\x0c\x1b[31m\x1c\x80\xff\t\0"s);
  EXPECT_EQ(platform_.output,
            "a\r\nb\r\nc\x07\x08\x0b\x0c\x1b[31m\x1c\x80\xff\t\0"s);
}

TEST_F(ConsoleRedirectedTest, ColumnCountRestartsAndTabsCountToTheirStop) {
  // After 75 bytes and a form feed, 15 bytes fit the line.
  console().PrintText(std::string(75, 'a') + "\x0c");
  // Without the restart at the form feed, 75 + 15 = 90 would pass column 80 and put a line end
  // before the b's.
  console().PrintText(std::string(15, 'b'));
  // Nine tabs count to column 73; 8 bytes fit, 9 do not.
  console().PrintTextLine("");
  // Stops lie 8 columns apart, so nine tabs lead from column 1 to 1 + 9 * 8 = 73. Counted as
  // single bytes, they would leave ample room for "d".
  console().PrintText(std::string(9, '\t'));
  console().PrintText(std::string(8, 'c'));
  console().PrintText("d");
  EXPECT_EQ(platform_.output,
            std::string(75, 'a') + "\x0c" + std::string(15, 'b') + "\r\n" +
                std::string(9, '\t') + std::string(8, 'c') + "\r\nd");
}

TEST_F(ConsoleRedirectedTest, LineWidthIsTheControllingTerminals) {
  platform_.has_terminal = true;
  // 40 columns: 30 + 11 = 41 is one too many here, but would fit the 80 columns used in the other
  // tests.
  platform_.screen_size = ScreenSize{24, 40};
  console().PrintText(std::string(30, 'a'));
  console().PrintText(std::string(11, 'b'));
  EXPECT_EQ(platform_.output,
            std::string(30, 'a') + "\r\n" + std::string(11, 'b'));
}

TEST_F(ConsoleRedirectedTest, ColourAndClearingGoToTheControllingTerminal) {
  platform_.has_terminal = true;
  console().ClearScreen();
  // PC colour 9 is bright (8) plus blue (1); ANSI numbers blue 4, hence 94 in the sequence
  // expected below.
  SetColour(console(), 9);
  console().PrintTextLine("text");
  EXPECT_EQ(platform_.output, "text\r\n");
  // Light grey on black for the clearing, then light blue.
  EXPECT_EQ(platform_.terminal,
            "\x1b[0;37;40m\x1b[H\x1b[2J"
            "\x1b[0;94;40m");
}

// Without a terminal the sequences are dropped, not diverted into the redirected output.
TEST_F(ConsoleRedirectedTest, NothingGoesToATerminalThatIsNotThere) {
  console().ClearScreen();
  SetColour(console(), 9);
  EXPECT_EQ(platform_.terminal, "");
  EXPECT_EQ(platform_.output, "");
}

// NO_COLOR takes away only the colour sequences, so clearing still homes the cursor and erases;
// TERM=dumb takes away those as well.
TEST_F(ConsoleRedirectedTest, NoColourNorAnySequenceWhenTheUserSaysSo) {
  platform_.has_terminal = true;
  platform_.environment["NO_COLOR"] = "yes";
  console().ClearScreen();
  SetColour(console(), 9);
  EXPECT_EQ(platform_.terminal, "\x1b[H\x1b[2J");

  MemoryPlatform dumb;
  dumb.has_terminal = true;
  dumb.environment["TERM"] = "dumb";
  std::unique_ptr<Console> console = MakeConsole(dumb);
  console->ClearScreen();
  SetColour(*console, 9);
  EXPECT_EQ(dumb.terminal, "");
}

TEST_F(ConsoleRedirectedTest, UsageScreenByteForByte) {
  ShowUsage(console());
  EXPECT_EQ(platform_.output, kUsageBytes);
}

TEST(ConsoleRedirectedRunTest, UsageScreenToAFile) {
  TempDir dir;
  // The shell receives the program's path as $0, so it needs no quoting inside the script, and
  // exec makes the status the program's own.
  RunResult result =
      RunProgram("/bin/sh", {"-c", "exec \"$0\" > out.txt", KestranoBinary()},
                 {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.Read("out.txt"), kUsageBytes);
}

TEST(ConsoleRedirectedRunTest, BannerAndMessagesToAPipe) {
  TempDir dir;
  // The new directory holds no KESTRANO.CFG, so the run prints the banner, then fails with status
  // 2. The messages are expected in the same stream as the banner, in this order.
  RunResult result = RunKestrano({"1"}, {.working_directory = dir.path()});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out,
            "Kestrano Version 1.0 by Tamsvold\r\n"
            "Tamsvold's File Area List Organizer\r\n"
            "Freeware for sysops - use at your own risk, no warranty given\r\n"
            "File Not Found - KESTRANO.CFG\r\n"
            "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!\r\n");
}

}  // namespace
}  // namespace kestrano
