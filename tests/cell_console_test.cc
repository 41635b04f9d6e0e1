// The console on a screen of character cells: the same runs of console
// operations give the same cells (characters and colours) and the same
// cursor as the terminal console on a terminal emulator, and the cell
// console's own duties: attribute bytes, the cursor hidden while it writes,
// nothing but cells for a redirected run's colour and clearing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/code_page_437.h"
#include "console/cell_console.h"
#include "console/console.h"
#include "support/memory_cell_screen.h"
#include "support/vterm_platform.h"
#include "support/vterm_screen.h"

namespace kestrano {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// One side of the comparison: a console, and a command that puts the
// cursor somewhere and writes there.
class Side {
 public:
  virtual ~Side() = default;
  virtual Console& console() = 0;
  virtual void Command(int row, int column, const std::string& text) = 0;
  // A command that writes where the cursor stands ("\n": next row).
  virtual void CommandHere(const std::string& text) = 0;
  // A line the program carries out itself (a drive change, CD).
  void OwnLine() {
    console().CommandStarting(false);
    console().CommandEnded();
  }
};

class TerminalSide : public Side {
 public:
  TerminalSide(int row, int column) {
    for (int r = 1; r <= kRows; ++r) screen_.Feed(CursorTo(r, 1) + "row " + std::to_string(r));
    screen_.Feed(CursorTo(row, column));
    console_ = MakeConsole(platform_);
  }
  Console& console() override { return *console_; }
  void Command(int row, int column, const std::string& text) override {
    console_->CommandStarting(true);
    screen_.Feed(CursorTo(row, column) + text);
    console_->CommandEnded();
  }
  void CommandHere(const std::string& text) override {
    console_->CommandStarting(true);
    std::string bytes;
    for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    screen_.Feed(bytes);
    console_->CommandEnded();
  }
  VtermScreen screen_{kRows, kColumns};
  VtermPlatform platform_{screen_};
  std::unique_ptr<Console> console_;
};

class CellSide : public Side {
 public:
  CellSide(int row, int column) {
    for (int r = 1; r <= kRows; ++r) {
      screen_.MoveCursor({r, 1});
      screen_.Type("row " + std::to_string(r));
    }
    screen_.MoveCursor({row, column});
    console_ = MakeConsole(platform_);
  }
  Console& console() override { return *console_; }
  void Command(int row, int column, const std::string& text) override {
    console_->CommandStarting(true);
    screen_.MoveCursor({row, column});
    screen_.Type(text);
    console_->CommandEnded();
  }
  void CommandHere(const std::string& text) override {
    console_->CommandStarting(true);
    screen_.Type(text);
    console_->CommandEnded();
  }
  MemoryCellScreen screen_{kRows, kColumns};
  CellScreenPlatform platform_{screen_};
  std::unique_ptr<Console> console_;
};

std::string Letters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

struct Script {
  const char* name;
  int row, column;  // where the cursor stands at start
  std::function<void(Side&)> run;
};

TEST(CellConsoleTest, ShowsTheSameCellsAsTheTerminalConsole) {
  const Script scripts[] = {
      {"report lines in colour", 3, 1,
       [](Side& s) {
         SetColour(s.console(), 3);
         s.console().PrintText("Creating FILES.LST for File Area #");
         SetColour(s.console(), 11);
         s.console().PrintNumberLine(12);
         s.console().PrintTextLine("Name of the area");
         SetColour(s.console(), 7);
         s.console().PrintNumberLine(-32768);
       }},
      {"items wrap and move whole", 5, 70,
       [](Side& s) {
         s.console().PrintText(Letters(15));
         s.console().PrintText(Letters(200));
         s.console().PrintTextLine("");
         s.console().PrintText(Letters(80));
         s.console().PrintTextLine("");
         s.console().PrintText("after");
       }},
      {"output at the bottom scrolls the window only", 22, 1,
       [](Side& s) {
         for (int i = 0; i < 6; ++i) {
           SetColour(s.console(), 9 + i);
           s.console().PrintTextLine("line " + std::to_string(i));
         }
         s.console().PrintText(Letters(170));
       }},
      {"start in the last row keeps the column", 25, 10,
       [](Side& s) { s.console().PrintTextLine("x"); s.console().PrintText("y"); }},
      {"control bytes act or show as glyphs", 2, 1,
       [](Side& s) {
         s.console().PrintText(std::string("\x01\x02\x08\x0e\x1b\x7f\xb0\xdb\xe1\xff\0|", 12));
         s.console().PrintText("a\tb\t\tc");
         s.console().PrintText("\x0b" "home\x1f\x1f\x1c" "d\x1e" "u\x1d\x1d" "l");
         s.console().PrintText("\r\nline\nend\a");
       }},
      {"form feed and clear screen", 9, 9,
       [](Side& s) {
         s.console().PrintText("gone");
         SetColour(s.console(), 14);
         s.console().PrintText("x\x0cy");
         s.console().ClearScreen();
         s.console().PrintTextLine("top");
       }},
      {"output follows what commands left", 4, 1,
       [](Side& s) {
         s.console().PrintTextLine("before");
         s.Command(5, 1, "listing");
         s.console().PrintTextLine("after");
         s.Command(25, 9, "last row");
         s.console().PrintText("below");
         s.Command(10, 80, "");
         s.console().PrintText("edge");
       }},
      {"commands one after the other, the program's own lines between", 3, 1,
       [](Side& s) {
         s.console().PrintTextLine("report");
         s.OwnLine();
         s.CommandHere("ONE\n");
         s.CommandHere("TWO\nand more");
         s.CommandHere("\n");
         s.console().PrintTextLine("");
         s.console().PrintTextLine("next");
         s.CommandHere("last");
         s.OwnLine();
         s.OwnLine();
       }},
      {"a command after one that left the cursor in the last row", 23, 1,
       [](Side& s) {
         s.console().PrintTextLine("report");
         s.CommandHere("ONE\n");
         s.CommandHere("TWO");
         s.console().PrintTextLine("");
       }},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    TerminalSide terminal(script.row, script.column);
    CellSide cells(script.row, script.column);
    script.run(terminal);
    script.run(cells);
    terminal.console_.reset();
    cells.console_.reset();
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        VtermCell shown = terminal.screen_.Cell(row, column);
        MemoryCell cell = cells.screen_.Cell(row, column);
        std::string glyph;
        AppendUtf8(cell.character, glyph);
        std::string text = shown.text.empty() ? " " : shown.text;
        int foreground = shown.foreground < 0 ? AnsiColourOf(7) : shown.foreground;
        int background = shown.background < 0 ? 0 : shown.background;
        EXPECT_EQ(glyph, text) << "row " << row << ", column " << column;
        EXPECT_EQ(AnsiColourOf(cell.attribute & 15), foreground)
            << "row " << row << ", column " << column;
        EXPECT_EQ(AnsiColourOf(cell.attribute >> 4), background)
            << "row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(cells.screen_.Cursor().row, terminal.screen_.CursorRow());
    EXPECT_EQ(cells.screen_.Cursor().column, terminal.screen_.CursorColumn());
  }
}

TEST(CellConsoleTest, AttributeBytesOfTheColourSettings) {
  MemoryCellScreen screen(kRows, kColumns);
  CellScreenPlatform platform(screen);
  std::unique_ptr<Console> console = MakeConsole(platform);
  const struct {
    int foreground, background;
    uint8_t attribute;
  } settings[] = {{7, 0, 0x07}, {11, 0, 0x0B}, {20, 0, 0x04}, {31, 0, 0x0F},
                  {15, 1, 0x1F}, {15, 12, 0x4F}};
  int column = 1;
  for (const auto& setting : settings) {
    SCOPED_TRACE(column);
    console->SetColour(setting.foreground, setting.background, 5);
    console->PrintText("X");
    EXPECT_EQ(screen.Cell(1, column++).attribute, setting.attribute);
    // What a command writes next shows in the colour set last.
    EXPECT_EQ(screen.attribute(), setting.attribute);
  }
}

TEST(CellConsoleTest, CursorHiddenWhileWritingShownForCommandsAndAtTheEnd) {
  MemoryCellScreen screen(kRows, kColumns);
  CellScreenPlatform platform(screen);
  std::unique_ptr<Console> console = MakeConsole(platform);
  EXPECT_TRUE(screen.cursor_shown);
  console->PrintText("a");
  EXPECT_FALSE(screen.cursor_shown);
  EXPECT_TRUE(platform.restore.show_cursor);
  console->CommandStarting(true);
  EXPECT_TRUE(screen.cursor_shown);
  EXPECT_FALSE(platform.restore.show_cursor);
  console->CommandEnded();
  console->PrintText("b\a");
  EXPECT_FALSE(screen.cursor_shown);
  EXPECT_EQ(screen.beeps, 1);
  console.reset();
  EXPECT_TRUE(screen.cursor_shown);
  EXPECT_FALSE(platform.restore.show_cursor);
}

TEST(CellConsoleTest, NoColourKeepsTheAttributeTheScreenHad) {
  MemoryCellScreen screen(kRows, kColumns);
  screen.start_attribute = 0x1E;
  CellScreenPlatform platform(screen);
  platform.environment["NO_COLOR"] = "1";
  std::unique_ptr<Console> console = MakeConsole(platform);
  SetColour(*console, 11);
  console->PrintText("a");
  console->ClearScreen();
  EXPECT_EQ(screen.Cell(1, 1).attribute, 0x1E);
  EXPECT_EQ(screen.Cell(25, 80).attribute, 0x1E);
  EXPECT_EQ(screen.attribute(), 7);  // never set
}

TEST(CellConsoleTest, RedirectedOutputIsBytesAndOnlyColourAndClearingReachTheCells) {
  MemoryCellScreen screen(kRows, kColumns);
  CellScreenPlatform platform(screen);
  platform.output_is_terminal = false;
  platform.environment["TERM"] = "dumb";  // of no meaning beside a cell console
  std::unique_ptr<Console> console = MakeConsole(platform);
  screen.MoveCursor({7, 7});
  SetColour(*console, 14);
  console->ClearScreen();
  console->PrintTextLine("a\nb\x01");
  EXPECT_EQ(platform.output, "a\r\nb\x01\r\n");
  EXPECT_EQ(platform.terminal, "");
  EXPECT_EQ(screen.Cell(25, 80).attribute, 14);
  EXPECT_EQ(screen.Cell(1, 1).character, u' ');
  EXPECT_EQ(screen.attribute(), 14);
  EXPECT_EQ(screen.Cursor().row, 1);
  EXPECT_EQ(screen.Cursor().column, 1);
}

}  // namespace
}  // namespace kestrano
