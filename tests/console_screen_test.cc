// The terminal console drawn on a terminal emulator: what each operation
// puts on the 80 by 25 screen, cell by cell.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "base/failure.h"
#include "console/console.h"
#include "platform/terminal_restore_sequence.h"
#include "support/vterm_platform.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

std::string Letters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

class ConsoleScreenTest : public ::testing::Test {
 protected:
  // The console takes over a terminal whose cursor stands at row, column.
  void Start(int row = 1, int column = 1) {
    screen_.Feed(CursorTo(row, column));
    console_ = MakeConsole(platform_);
  }
  // Fills every row with "row N".
  void FillRows() {
    for (int row = 1; row <= 25; ++row)
      screen_.Feed(CursorTo(row, 1) + "row " + std::to_string(row));
  }
  // A command handed over: it writes `output` to the terminal itself.
  // Without `program`, a line the program carries out itself.
  void Command(const std::string& output, bool program = true) {
    console_->CommandStarting(program);
    screen_.Feed(output);
    console_->CommandEnded();
  }
  void ExpectCursor(int row, int column) {
    EXPECT_EQ(screen_.CursorRow(), row);
    EXPECT_EQ(screen_.CursorColumn(), column);
  }
  // `text` (ASCII) in row `row` from `column` on.
  void ExpectText(int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      EXPECT_EQ(screen_.Cell(row, column + static_cast<int>(i)).text,
                std::string(1, text[i]))
          << "row " << row << ", column " << column + i;
  }

  VtermScreen screen_{25, 80};
  VtermPlatform platform_{screen_};
  std::unique_ptr<Console> console_;
};

// ---- The item rule ----

TEST_F(ConsoleScreenTest, ItemThatFitsExactlyEndsInTheLastColumn) {
  Start(5, 70);
  console_->PrintText(Letters(11));
  ExpectText(5, 70, Letters(11));
  // The line is full: a line end only ends it, no empty line follows.
  console_->PrintTextLine("");
  console_->PrintText("Z");
  ExpectText(6, 1, "Z");
}

TEST_F(ConsoleScreenTest, ItemAfterAFullLineStartsTheNextLine) {
  Start(5, 70);
  console_->PrintText(Letters(11));
  console_->PrintText("Z");
  ExpectText(6, 1, "Z");
  ExpectCursor(6, 2);
}

TEST_F(ConsoleScreenTest, ItemLongerThanTheRoomMovesToTheNextLineWhole) {
  Start(5, 70);
  console_->PrintText(Letters(15));
  EXPECT_EQ(screen_.RowText(5), "");
  EXPECT_EQ(screen_.RowText(6), Letters(15));
}

TEST_F(ConsoleScreenTest, ItemLongerThanALineWrapsAtEachEdge) {
  Start(5, 70);
  std::string item = Letters(200);
  console_->PrintText(item);
  EXPECT_EQ(screen_.RowText(5), "");
  EXPECT_EQ(screen_.RowText(6), item.substr(0, 80));
  EXPECT_EQ(screen_.RowText(7), item.substr(80, 80));
  EXPECT_EQ(screen_.RowText(8), item.substr(160));
  ExpectCursor(8, 41);
}

TEST_F(ConsoleScreenTest, LongItemInColumnOneIsNotMovedFirst) {
  Start(5, 1);
  console_->PrintTextLine(Letters(100));
  EXPECT_EQ(screen_.RowText(5), Letters(80));
  EXPECT_EQ(screen_.RowText(6), Letters(100).substr(80));
  ExpectCursor(7, 1);
}

TEST_F(ConsoleScreenTest, EmptyLineInColumnOneAndEndOfLineElsewhere) {
  Start(3, 1);
  console_->PrintTextLine("");
  ExpectCursor(4, 1);
  console_->PrintText(Letters(11));
  console_->PrintTextLine("");
  ExpectCursor(5, 1);
  EXPECT_EQ(screen_.RowText(4), Letters(11));
}

// ---- The number form ----

TEST_F(ConsoleScreenTest, NumberFormWithSignPositionAndTrailingBlank) {
  Start();
  const struct {
    int16_t number;
    std::string shown;
  } cases[] = {{0, " 0 "},
               {12, " 12 "},
               {-5, "-5 "},
               {32767, " 32767 "},
               {-32768, "-32768 "}};
  int row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    console_->PrintNumberLine(c.number);
    ExpectText(row, 1, c.shown);
    // The trailing blank is written, the cell after it is not.
    EXPECT_EQ(screen_.Cell(row, static_cast<int>(c.shown.size()) + 1).text, "");
    ++row;
  }
  ExpectCursor(6, 1);
}

TEST_F(ConsoleScreenTest, NumberFormIsMeasuredWithItsBlanks) {
  Start(2, 74);  // room for 7 characters
  console_->PrintNumberLine(-32768);
  ExpectText(2, 74, "-32768 ");
  Command(CursorTo(4, 75));  // room for 6
  console_->PrintNumberLine(32767);
  EXPECT_EQ(screen_.RowText(4), "");
  ExpectText(5, 1, " 32767 ");
}

// ---- Bytes that act ----

TEST_F(ConsoleScreenTest, TabWritesBlanksInTheCurrentColourToTheNextStop) {
  screen_.Feed(std::string(40, 'x'));
  Start();
  SetColour(*console_, 11);
  console_->PrintText("a\tb\t");
  ExpectText(1, 1, "a       b       ");
  EXPECT_EQ(screen_.Cell(1, 17).text, "x");  // the second tab ends at 17
  EXPECT_EQ(screen_.Cell(1, 5).foreground, AnsiColourOf(11));
  console_->PrintText("12345678\tc");  // in column 17: at least one blank
  ExpectText(1, 17, "12345678        c");
  ExpectCursor(1, 34);
}

TEST_F(ConsoleScreenTest, TabInTheLastColumnFillsItAndTheLineIsFull) {
  Start(3, 80);
  console_->PrintText("\t");
  EXPECT_EQ(screen_.Cell(3, 80).text, " ");
  console_->PrintText("Y");
  ExpectText(4, 1, "Y");
}

TEST_F(ConsoleScreenTest, BellBeepsWithoutMovingTheCursor) {
  Start();
  console_->PrintText("ab\ac");
  EXPECT_EQ(screen_.bells(), 1);
  EXPECT_EQ(screen_.RowText(1), "abc");
}

TEST_F(ConsoleScreenTest, LineEndBytesEndTheLine) {
  Start();
  console_->PrintText("ab\ncd\ref");
  EXPECT_EQ(screen_.RowText(1), "ab");
  EXPECT_EQ(screen_.RowText(2), "cd");
  EXPECT_EQ(screen_.RowText(3), "ef");
}

TEST_F(ConsoleScreenTest, HomeByteMovesToTheTopLeft) {
  Start(10, 10);
  console_->PrintText("abc\x0bX");
  EXPECT_EQ(screen_.RowText(1), "X");
  ExpectText(10, 10, "abc");
}

TEST_F(ConsoleScreenTest, FormFeedClearsTheWholeScreen) {
  FillRows();
  Start(10, 10);
  console_->PrintText("abc\x0cX");
  EXPECT_EQ(screen_.RowText(1), "X");
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(screen_.RowText(row), "") << row;
}

TEST_F(ConsoleScreenTest, CursorBytesMoveWithinTheWindow) {
  Start(10, 10);
  const std::string left(9, ' ');
  console_->PrintText("A\034B");  // right
  EXPECT_EQ(screen_.RowText(10), left + "A B");
  console_->PrintText("\035\035C");  // left
  EXPECT_EQ(screen_.RowText(10), left + "ACB");
  console_->PrintText("\036D");  // up
  EXPECT_EQ(screen_.RowText(9), left + "  D");
  console_->PrintText("\037\037E");  // down
  EXPECT_EQ(screen_.RowText(11), left + "   E");
  ExpectCursor(11, 14);
}

TEST_F(ConsoleScreenTest, CursorBytesStopAtTheEdgesOfTheWindow) {
  FillRows();
  Start(24, 1);
  console_->PrintText("\037\035A");  // neither below the window nor left
  ExpectText(24, 1, "A");
  EXPECT_EQ(screen_.RowText(25), "row 25");
  console_->PrintText("\x0b\036B");  // not above row 1
  ExpectText(1, 1, "B");
  Command(CursorTo(5, 80));
  console_->PrintText("\034");  // not beyond the last column
  console_->PrintText("C");
  ExpectText(5, 80, "C");
}

// ---- Characters ----

TEST_F(ConsoleScreenTest, BytesAreShownAsTheirPcGlyphs) {
  Start();
  const struct {
    unsigned char byte;
    std::string glyph;
  } cases[] = {{1, "☺"},   {8, "◘"},   {27, "←"},  {127, "⌂"},
               {128, "Ç"}, {130, "é"}, {176, "░"}, {196, "─"},
               {219, "█"}, {224, "α"}, {254, "■"}, {0, " "}};
  std::string item;
  for (const auto& c : cases) item += static_cast<char>(c.byte);
  console_->PrintText(item);
  int column = 1;
  for (const auto& c : cases)
    EXPECT_EQ(screen_.Cell(1, column++).text, c.glyph) << int(c.byte);
}

TEST_F(ConsoleScreenTest, EveryShownByteTakesOneCellWithItsOwnGlyph) {
  Start();
  const std::set<int> acting = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
  std::string item;
  for (int byte = 0; byte < 256; ++byte)
    if (acting.count(byte) == 0) item += static_cast<char>(byte);
  ASSERT_EQ(item.size(), 246u);
  console_->PrintText(item);
  ExpectCursor(4, 7);  // 3 full rows and 6 cells
  std::set<std::string> glyphs;
  for (int i = 0; i < 246; ++i) {
    std::string text = screen_.Cell(1 + i / 80, 1 + i % 80).text;
    EXPECT_FALSE(text.empty()) << i;
    glyphs.insert(text);
  }
  // Only byte 0 shares its glyph, the blank, with byte 32.
  EXPECT_EQ(glyphs.size(), 245u);
}

// ---- Colours ----

TEST_F(ConsoleScreenTest, PcColoursAreShownInTheAnsiColoursOfTheirMeaning) {
  enum Ansi { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };
  const int shown[16] = {kBlack,     kBlue,        kGreen,      kCyan,
                         kRed,       kMagenta,     kYellow,     kWhite,
                         8 + kBlack, 8 + kBlue,    8 + kGreen,  8 + kCyan,
                         8 + kRed,   8 + kMagenta, 8 + kYellow, 8 + kWhite};
  Start();
  for (int colour = 0; colour < 32; ++colour) {
    SetColour(*console_, colour);
    console_->PrintText("X");
  }
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    VtermCell cell = screen_.Cell(1 + colour / 80, 1 + colour % 80);
    EXPECT_EQ(cell.foreground, shown[colour % 16]);
    EXPECT_EQ(cell.background, kBlack);
    EXPECT_EQ(cell.blink, colour >= 16);
  }
}

TEST_F(ConsoleScreenTest, BackgroundFromItsLowThreeBits) {
  Start();
  console_->SetColour(15, 1, 0);
  console_->PrintText("a");
  console_->SetColour(15, 12, 7);  // 12 is 4, red; the border shows nothing
  console_->PrintText("b");
  EXPECT_EQ(screen_.Cell(1, 1).background, AnsiColourOf(1));
  EXPECT_EQ(screen_.Cell(1, 2).background, AnsiColourOf(4));
}

TEST_F(ConsoleScreenTest, LightGreyOnBlackAtStartAndColourLeftInForce) {
  Start();
  console_->PrintText("a");
  EXPECT_EQ(screen_.Cell(1, 1).foreground, AnsiColourOf(7));
  EXPECT_EQ(screen_.Cell(1, 1).background, 0);
  SetColour(*console_, 14);
  console_.reset();   // the program ends
  screen_.Feed("$");  // the shell's prompt
  EXPECT_EQ(screen_.Cell(1, 2).foreground, AnsiColourOf(14));
}

TEST_F(ConsoleScreenTest, ColourSurvivesACommandThatChangesTheTerminals) {
  Start();
  SetColour(*console_, 11);
  Command("\x1b[0;31mcommand\r\n");
  console_->PrintText("X");
  EXPECT_EQ(screen_.Cell(2, 1).foreground, AnsiColourOf(11));
}

TEST_F(ConsoleScreenTest, TheColourInForceSetAgainWritesNoSequence) {
  Start();
  SetColour(*console_, 11);
  console_->PrintText("a");
  size_t before = platform_.Written().size();
  SetColour(*console_, 11);
  console_->PrintText("b");
  EXPECT_EQ(platform_.Written().substr(before), "b");
}

TEST_F(ConsoleScreenTest, ColourOutOfRangeIsAFailure) {
  Start();
  EXPECT_THROW(console_->SetColour(32, 0, 0), Failure);
  EXPECT_THROW(console_->SetColour(-1, 0, 0), Failure);
  EXPECT_THROW(console_->SetColour(7, 16, 0), Failure);
  EXPECT_THROW(console_->SetColour(7, 0, 16), Failure);
  EXPECT_NO_THROW(console_->SetColour(31, 15, 15));
}

TEST_F(ConsoleScreenTest, NoColourSequenceWhenTheUserAsksForNone) {
  platform_.environment["NO_COLOR"] = "1";
  Start();
  SetColour(*console_, 14);
  console_->PrintTextLine("yellow?");
  console_->ClearScreen();
  console_->PrintText("X");
  EXPECT_EQ(screen_.Cell(1, 1).foreground, -1);
  EXPECT_FALSE(
      std::regex_search(platform_.Written(), std::regex("\x1b\\[[0-9;]*m")));
}

TEST_F(ConsoleScreenTest, EmptyNoColorLeavesTheColours) {
  platform_.environment["NO_COLOR"] = "";
  Start();
  SetColour(*console_, 14);
  console_->PrintText("X");
  EXPECT_EQ(screen_.Cell(1, 1).foreground, AnsiColourOf(14));
}

TEST_F(ConsoleScreenTest, DumbTerminalGetsTheBytesAsRedirectedOutput) {
  platform_.environment["TERM"] = "dumb";
  Start();
  SetColour(*console_, 14);
  console_->ClearScreen();
  console_->PrintText(Letters(70));
  console_->PrintTextLine(Letters(15));
  console_->PrintNumberLine(-5);
  EXPECT_EQ(platform_.Written(),
            Letters(70) + "\r\n" + Letters(15) + "\r\n-5 \r\n");
  EXPECT_EQ(platform_.terminal, "");
}

TEST_F(ConsoleScreenTest, DumbTerminalShowsGlyphsAndNoByteOfTheTextRaw) {
  // ESC and a box line as their glyphs, a tab as blanks, a form feed as a
  // line end, a cursor move as nothing; the beep is the one byte sent.
  platform_.environment["TERM"] = "dumb";
  Start();
  console_->PrintText("\x1b" "a\tb\x0c" "c\x1e\xc4\x07");
  EXPECT_EQ(platform_.Written(),
            "\xe2\x86\x90" "a      b\r\nc\xe2\x94\x80\a");
}

// ---- Clearing and scrolling ----

TEST_F(ConsoleScreenTest, ClearScreenBlanksEveryRowInTheCurrentColour) {
  FillRows();
  Start(12, 30);
  console_->SetColour(7, 1, 0);
  console_->ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen_.RowText(row), "") << row;
    EXPECT_EQ(screen_.Cell(row, 80).background, AnsiColourOf(1)) << row;
  }
  ExpectCursor(1, 1);
  EXPECT_EQ(platform_.questions, 0);  // the cursor needs no taking over
}

TEST_F(ConsoleScreenTest, OutputAtTheBottomScrollsTheWindowOnly) {
  FillRows();
  Start(24, 1);
  console_->SetColour(7, 1, 0);
  console_->PrintTextLine("first line");
  console_->PrintTextLine("second line");
  for (int row = 1; row <= 21; ++row)
    EXPECT_EQ(screen_.RowText(row), "row " + std::to_string(row + 2)) << row;
  EXPECT_EQ(screen_.RowText(22), "first line");
  EXPECT_EQ(screen_.RowText(23), "second line");
  EXPECT_EQ(screen_.RowText(24), "");
  EXPECT_EQ(screen_.Cell(24, 40).background, AnsiColourOf(1));
  EXPECT_EQ(screen_.RowText(25), "row 25");
  ExpectCursor(24, 1);
}

TEST_F(ConsoleScreenTest, WrappingAtTheBottomScrollsTheWindowOnly) {
  FillRows();
  Start(24, 1);
  console_->PrintText(Letters(200));
  EXPECT_EQ(screen_.RowText(22), Letters(80));
  EXPECT_EQ(screen_.RowText(24), Letters(200).substr(160));
  EXPECT_EQ(screen_.RowText(21), "row 23");
  EXPECT_EQ(screen_.RowText(25), "row 25");
}

TEST_F(ConsoleScreenTest, ScrollMarginsAreNeverLeftSet) {
  FillRows();
  Start(24, 1);
  for (int i = 0; i < 3; ++i) console_->PrintTextLine("line");
  // Each write that sets the margins resets them again.
  for (const std::string& write : platform_.writes) {
    size_t set = write.rfind("\x1b[1;24r");
    if (set != std::string::npos) {
      EXPECT_NE(write.find("\x1b[r", set), std::string::npos) << write;
    }
  }
  // With no margins, a line feed in the last row scrolls the whole screen.
  screen_.Feed(CursorTo(25, 1) + "\n");
  EXPECT_EQ(screen_.RowText(24), "row 25");
}

TEST_F(ConsoleScreenTest, OtherScreenSizes) {
  VtermScreen screen(30, 100);
  VtermPlatform platform(screen);
  screen.Feed(CursorTo(29, 90));
  std::unique_ptr<Console> console = MakeConsole(platform);
  console->PrintText(Letters(11));  // room for 11
  console->PrintText("Z");          // scrolls rows 1 to 29
  EXPECT_EQ(screen.RowText(28).substr(89), Letters(11));
  EXPECT_EQ(screen.RowText(29), "Z");
}

TEST_F(ConsoleScreenTest, TabStopsAtTheEndOfANarrowLine) {
  VtermScreen screen(25, 6);
  VtermPlatform platform(screen);
  std::unique_ptr<Console> console = MakeConsole(platform);
  console->PrintText("a\t");
  console->PrintText("b");
  EXPECT_EQ(screen.RowText(1), "a");
  EXPECT_EQ(screen.Cell(1, 6).text, " ");
  EXPECT_EQ(screen.RowText(2), "b");
}

TEST_F(ConsoleScreenTest, UnknownScreenSizeIsEightyByTwentyFive) {
  platform_.size.reset();
  Start(5, 70);
  console_->PrintText(Letters(11));
  ExpectText(5, 70, Letters(11));
}

// ---- Taking over the cursor ----

TEST_F(ConsoleScreenTest, StartInTheLastRowScrollsAndKeepsTheColumn) {
  FillRows();
  Start(25, 7);
  console_->PrintText("X");
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(screen_.RowText(row), "row " + std::to_string(row + 1)) << row;
  EXPECT_EQ(screen_.RowText(24), "      X");
  EXPECT_EQ(screen_.RowText(25), "row 25");
  EXPECT_EQ(platform_.questions, 1);
}

TEST_F(ConsoleScreenTest, OutputFollowsWhatACommandPrinted) {
  Start(3, 1);
  console_->PrintTextLine("before");
  Command("listing");
  console_->PrintText("X");
  EXPECT_EQ(screen_.RowText(4), "listingX");
}

TEST_F(ConsoleScreenTest, CommandLeavingTheCursorInTheLastRowGetsALineEnd) {
  FillRows();
  Start(10, 1);
  Command(CursorTo(25, 9));
  console_->PrintText("X");
  EXPECT_EQ(screen_.RowText(23), "row 24");
  EXPECT_EQ(screen_.RowText(24), "X");
  EXPECT_EQ(screen_.RowText(25), "row 25");
}

TEST_F(ConsoleScreenTest, QuestionsOnlyBeforeOutputOrAProgramThatFollowsOne) {
  Start();
  console_->PrintText("a");
  EXPECT_EQ(platform_.questions, 1);
  // An area: drive change and CD (carried out by the program itself), the
  // report, two programs, the purge's own DEL.
  auto area = [&] {
    Command("", false);
    Command("", false);
    SetColour(*console_, 3);
    console_->PrintText("b");
    console_->PrintTextLine("c");
    Command("");
    Command("");
    Command("", false);
  };
  area();
  EXPECT_EQ(platform_.questions, 3);  // before the report, between programs
  area();
  EXPECT_EQ(platform_.questions, 5);
  // The terminal is the user's again before every program, never before
  // a line the program carries out itself.
  EXPECT_EQ(platform_.questions_ended, 4);
}

TEST_F(ConsoleScreenTest, SecondCommandAfterOneEndingInTheLastRowStartsAbove) {
  Start(10, 1);
  console_->PrintTextLine("report");
  Command(CursorTo(24, 1) + "first 24\r\nfirst 25");
  Command("second");
  // The window scrolled once, the last row kept.
  EXPECT_EQ(screen_.RowText(9), "report");
  EXPECT_EQ(screen_.RowText(23), "first 24");
  EXPECT_EQ(screen_.RowText(24), "second");
  EXPECT_EQ(screen_.RowText(25), "first 25");
}

TEST(ConsoleTakeOverTest, UnansweredTakeOverGoesByWhatTheCommandsDidSoFar) {
  struct Case {
    const char* first_output;  // of the command that was taken over
    int row;                   // where output after an unanswered one goes
  };
  for (const Case& c : {Case{"", 7}, Case{"x\r\n", 24}}) {
    SCOPED_TRACE(c.first_output);
    VtermScreen screen(25, 80);
    VtermPlatform platform(screen);
    screen.Feed(CursorTo(5, 1));
    std::unique_ptr<Console> console = MakeConsole(platform);
    console->PrintTextLine("a");
    console->CommandStarting(true);
    screen.Feed(c.first_output);
    console->CommandEnded();
    console->PrintTextLine("b");
    platform.answers = false;  // keys typed ahead, say
    console->CommandStarting(true);
    console->CommandEnded();
    console->PrintText("c");
    EXPECT_EQ(screen.Cell(c.row, 1).text, "c");
    EXPECT_EQ(screen.CursorRow(), c.row);
    EXPECT_EQ(screen.CursorColumn(), 2);
  }
}

TEST_F(ConsoleScreenTest, TerminalThatDoesNotAnswerIsInTheWindowsBottomRow) {
  FillRows();
  platform_.answers = false;
  Start(10, 5);
  console_->PrintText("X");
  EXPECT_EQ(screen_.RowText(24), "Xow 24");
  EXPECT_EQ(screen_.RowText(10), "row 10");
}

TEST(ConsoleTakeOverTest, WhileKeysWaitOutputGoesOnAfterALineEndWritingOverNothing) {
  // The cursor cannot be asked and may stand anywhere after the rows
  // written so far, the last row included: the output goes on below it,
  // inside the window, and every row written before is still there.
  struct Case {
    int filled;   // rows 1 to this hold "row N"; the cursor stands after the last
    int x_row;    // where the first output then goes
    int scrolls;  // how often the window scrolled for it
  };
  for (const Case& c : {Case{10, 11, 0}, Case{24, 24, 1}, Case{25, 24, 2}}) {
    SCOPED_TRACE(c.filled);
    VtermScreen screen(25, 80);
    VtermPlatform platform(screen);
    for (int row = 1; row <= c.filled; ++row)
      screen.Feed(CursorTo(row, 1) + "row " + std::to_string(row));
    platform.keys_waiting = true;
    std::unique_ptr<Console> console = MakeConsole(platform);
    console->PrintText("X");
    EXPECT_EQ(screen.RowText(c.x_row), "X");
    for (int row = 1; row <= std::min(c.filled, 24) - c.scrolls; ++row)
      EXPECT_EQ(screen.RowText(row), "row " + std::to_string(row + c.scrolls));
    EXPECT_EQ(screen.RowText(25), c.filled == 25 ? "row 25" : "");
    // Further output wraps and scrolls in the window alone.
    for (int i = 0; i < 30; ++i) console->PrintTextLine(std::string(100, 'y'));
    console->PrintText("end");
    EXPECT_EQ(screen.RowText(24), "end");
    EXPECT_EQ(screen.RowText(23), std::string(20, 'y'));
    EXPECT_EQ(screen.RowText(25), c.filled == 25 ? "row 25" : "");
    EXPECT_EQ(screen.CursorRow(), 24);
    EXPECT_EQ(screen.CursorColumn(), 4);
    // Once it can be asked again, it is known again.
    platform.keys_waiting = false;
    console->CommandStarting(true);
    console->CommandEnded();
    console->PrintText("!");
    EXPECT_EQ(screen.RowText(24), "end!");
  }
}

// ---- The cursor shown and hidden ----

TEST_F(ConsoleScreenTest, CursorHiddenWhileWritingShownForCommandsAndAtTheEnd) {
  Start();
  console_->PrintText("a");
  EXPECT_FALSE(screen_.cursor_visible());
  console_->CommandStarting(true);
  EXPECT_TRUE(screen_.cursor_visible());
  console_->CommandEnded();
  console_->PrintText("b");
  EXPECT_FALSE(screen_.cursor_visible());

  // What an exit by a signal writes shows it, too.
  VtermScreen other(25, 80);
  other.Feed("\x1b[?25l");
  other.Feed(RestoreSequence(platform_.restore));
  EXPECT_TRUE(other.cursor_visible());

  console_.reset();
  EXPECT_TRUE(screen_.cursor_visible());
  EXPECT_EQ(RestoreSequence(platform_.restore), "");
}

}  // namespace
}  // namespace kestrano
