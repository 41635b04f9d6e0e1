// kestrano.exe under wine on a real terminal: wine draws the Win32 console
// on it, and the run shows there the same cells, in the same colours, as
// the Linux build shows on the same terminal; keys typed during the run
// are left for the next reader; Ctrl-C stops the run once the command that
// got it has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/board.h"
#include "support/demo_board.h"
#include "support/pty_run.h"
#include "support/vterm_screen.h"
#include "wine_e2e/tmux_pane.h"
#include "wine_e2e/wine_run.h"

namespace kestrano {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// A pane's capture with its colours drawn again on a terminal emulator,
// for comparing cells rather than the sequences that drew them.
VtermScreen* Redrawn(const std::string& capture) {
  auto* screen = new VtermScreen(kRows, kColumns);
  size_t start = 0;
  for (int row = 1; row <= kRows && start < capture.size(); ++row) {
    size_t end = capture.find('\n', start);
    if (end == std::string::npos) end = capture.size();
    screen->Feed("\x1b[" + std::to_string(row) + ";1H" + capture.substr(start, end - start));
    start = end + 1;
  }
  return screen;
}

// The run of `program` on the demo board in a fresh pane, its standard
// error away (it names host paths, which differ), its status shown after
// it where it left the cursor.
std::string DemoInPane(const std::string& program, const std::string& board_directory,
                       const RunOptions& options) {
  std::string command = "cd " + Quoted(board_directory) + " && env" +
                        EnvWords(options) + " LANG=C.UTF-8 " + program +
                        " ALL 2>/dev/null; printf '[%s]' $?; exec sleep 600";
  TmuxPane pane(command, kRows, kColumns);
  EXPECT_TRUE(pane.WaitForText("]", 120)) << pane.Capture(false);
  return pane.Capture(true);
}

const char kSilentConfiguration[] = "C:\\BBS\r\nY\r\necho off >nul\r\necho on >nul\r\n";

TEST(WindowsConsoleTest, DemoBoardShowsTheSameCellsAsOnLinux) {
  TempDir linux_board;
  CopyDemoBoard(linux_board);
  linux_board.Write("BBS/KESTRANO.CFG", kSilentConfiguration);
  RunOptions on_linux = OnBoard(linux_board.path());
  std::string linux_capture =
      DemoInPane(Quoted(KestranoBinary()), on_linux.working_directory, on_linux);

  WineDrive drive('P');
  CopyDemoBoard(drive.dir());
  drive.dir().Write("BBS/KESTRANO.CFG", kSilentConfiguration);
  RunOptions on_windows = UnderWine();
  on_windows.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  on_windows.unset.push_back("COMSPEC");
  std::string windows_capture =
      DemoInPane(Quoted(WineBinary()) + " " + Quoted(KestranoExe()),
                 drive.dir().path() + "/BBS", on_windows);

  std::unique_ptr<VtermScreen> linux_screen(Redrawn(linux_capture));
  std::unique_ptr<VtermScreen> windows_screen(Redrawn(windows_capture));
  ASSERT_NE(linux_screen->RowText(22), "") << linux_capture;
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(windows_screen->RowText(row), linux_screen->RowText(row)) << "row " << row;
    for (int column = 1; column <= kColumns; ++column) {
      // What the terminal shows after the program (the shell's status line)
      // is drawn in whatever colours the terminal was left in: wine's, not
      // the console's.
      if (linux_screen->RowText(row).rfind("[", 0) == 0) break;
      VtermCell shown = windows_screen->Cell(row, column);
      VtermCell expected = linux_screen->Cell(row, column);
      if (expected.text.empty() || expected.text == " ") continue;
      // Wine draws light grey on black, the PC's own colours, in the
      // terminal's default colours.
      int foreground = shown.foreground < 0 ? AnsiColourOf(7) : shown.foreground;
      int expected_foreground = expected.foreground < 0 ? AnsiColourOf(7) : expected.foreground;
      EXPECT_EQ(foreground, expected_foreground) << "row " << row << ", column " << column;
      EXPECT_EQ(std::max(shown.background, 0), std::max(expected.background, 0))
          << "row " << row << ", column " << column;
    }
  }
}

// The console of a run as console_readback.exe read it back from the
// screen buffer once the run had ended.
struct ReadBack {
  int status = -1;
  int cursor_row = 0;
  int cursor_column = 0;
  std::string keys;                     // what waits in the input, UTF-8
  std::vector<std::string> rows;        // UTF-8, trailing blanks dropped
  std::vector<std::string> attributes;  // two hex digits a cell
};

ReadBack ParseReadBack(const std::string& text) {
  ReadBack read;
  std::istringstream in(text);
  std::string word;
  in >> word >> read.status >> word >> read.cursor_row >> read.cursor_column;
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  if (line.rfind("keys ", 0) == 0) read.keys = line.substr(5);
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  size_t half = lines.size() / 2;
  read.rows.assign(lines.begin(), lines.begin() + static_cast<long>(half));
  read.attributes.assign(lines.begin() + static_cast<long>(half), lines.end());
  return read;
}

// Runs kestrano.exe with `args` on the board of `drive` (drive C, the
// directory the run starts in; or the map `drives`) through
// console_readback.exe, in a pane of the screen's size, and gives what the
// console held at the end.  `during`, when given, acts on the pane while
// the run goes on.
ReadBack RunOnWineConsole(const WineDrive& drive, const std::string& args,
                          const std::string& drives = "",
                          const std::function<void(const TmuxPane&)>& during = nullptr) {
  std::filesystem::copy_file(KestranoExe(), drive.dir().path() + "/KESTRANO.EXE");
  RunOptions options = UnderWine();
  options.set["KESTRANO_DRIVES"] = drives.empty() ? "C=" + drive.Root() : drives;
  options.unset.push_back("COMSPEC");
  std::string command = "cd " + Quoted(drive.dir().path()) + " && env" + EnvWords(options) +
                        " " + Quoted(WineBinary()) + " " +
                        Quoted(TestProgramExe("console_readback.exe")) +
                        " " + Quoted(drive.Root() + "SCREEN.TXT") + " " +
                        Quoted(drive.Root() + "KESTRANO.EXE") + " " + args +
                        "; exec sleep 600";
  TmuxPane pane(command, kRows, kColumns);
  if (during) during(pane);
  double until = MonotonicSeconds() + 120;
  while (!drive.dir().Exists("SCREEN.TXT") && MonotonicSeconds() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Written in one piece, but give the writer its moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (!drive.dir().Exists("SCREEN.TXT")) {
    ADD_FAILURE() << "no read-back: " << pane.Capture(false);
    return {};
  }
  return ParseReadBack(drive.dir().Read("SCREEN.TXT"));
}

// Three areas whose commands print: the Windows console keeps every line
// the commands wrote, and Kestrano's next output follows them, cell for
// cell as the Linux build on a terminal; at the end the cursor stands
// where the prompt then goes.
TEST(WindowsConsoleTest, WhatCommandsPrintStaysAsOnLinux) {
  struct Case {
    const char* what;
    const char* linux_commands;
    const char* windows_commands;
  };
  const Case cases[] = {
      {"one line each", "echo ONE\r\necho TWO\r\n", "echo ONE\r\necho TWO\r\n"},
      {"several lines", "printf '%s\\n' A B\r\necho TWO\r\n",
       "echo A& echo B& echo\r\necho TWO\r\n"},
      {"no line end", "printf %s\r\nprintf %s\r\n",
       "..\\PRINTTXT.EXE\r\n..\\PRINTTXT.EXE\r\n"},
  };
  const std::vector<AreaSpec> areas = {{"One", "C:\\A1", "ONE.LST"},
                                       {"Two", "C:\\A2", "TWO.LST"},
                                       {"Three", "C:\\A3", "UTILS.LST"}};
  char letter = 'T';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir linux_board;
    for (const char* directory : {"A1", "A2", "A3"}) linux_board.MakeDirectory(directory);
    linux_board.Write("MWORK/FAREA.DAT", MakeDatabase(areas));
    linux_board.Write("KESTRANO.CFG", std::string("C:\\\r\nN\r\n") + c.linux_commands);
    VtermScreen linux_screen(kRows, kColumns);
    PtyRunOptions on_linux;
    on_linux.working_directory = linux_board.path();
    on_linux.set["KESTRANO_DRIVES"] = "C=" + linux_board.path();
    on_linux.unset.push_back("COMSPEC");
    PtyRunResult linux_run = RunKestranoInPty(linux_screen, {"1", "3"}, on_linux);
    ASSERT_EQ(linux_run.status, 0);

    WineDrive drive(letter++);
    for (const char* directory : {"A1", "A2", "A3"}) drive.dir().MakeDirectory(directory);
    drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase(areas));
    drive.dir().Write("KESTRANO.CFG", std::string("C:\\\r\nN\r\n") + c.windows_commands);
    std::filesystem::copy_file(TestProgramExe("print_text.exe"),
                               drive.dir().path() + "/PRINTTXT.EXE");
    ReadBack windows = RunOnWineConsole(drive, "1 3");
    ASSERT_EQ(windows.status, 0);
    ASSERT_EQ(windows.rows.size(), static_cast<size_t>(kRows));
    ASSERT_EQ(windows.attributes.size(), static_cast<size_t>(kRows));

    std::string linux_rows, windows_rows;
    for (int row = 1; row <= kRows; ++row) {
      linux_rows += linux_screen.RowText(row) + "\n";
      windows_rows += windows.rows[static_cast<size_t>(row - 1)] + "\n";
    }
    ASSERT_NE(linux_screen.RowText(13), "") << linux_rows;
    EXPECT_EQ(windows_rows, linux_rows);
    std::string colours_differ;
    for (int row = 1; row <= kRows; ++row) {
      const std::string& attributes = windows.attributes[static_cast<size_t>(row - 1)];
      for (int column = 1; column <= kColumns; ++column) {
        VtermCell expected = linux_screen.Cell(row, column);
        if (expected.text.empty() || expected.text == " ") continue;
        int shown = std::stoi(attributes.substr(static_cast<size_t>(column - 1) * 2, 1), nullptr, 16);
        int expected_foreground = expected.foreground < 0 ? AnsiColourOf(7) : expected.foreground;
        if (AnsiColourOf(shown) != expected_foreground)
          colours_differ += " " + std::to_string(row) + "," + std::to_string(column);
      }
    }
    EXPECT_EQ(colours_differ, "") << "cells in another colour (row,column)";
    EXPECT_EQ(windows.cursor_row, linux_screen.CursorRow());
    EXPECT_EQ(windows.cursor_column, linux_screen.CursorColumn());
  }
}

// A message that names a host path outside code page 437 shows its
// characters on the console, as it does in a file (UTF-8); a control byte
// from the board (one that would clear a console that takes escape
// sequences) shows as its escape.
TEST(WindowsConsoleTest, MessageNamesAPathOutsideCodePage437InItsCharacters) {
  for (const std::string& folder : {std::string("\xC5\x81ukasz"), std::string("\xC3\x98re")}) {
    SCOPED_TRACE(folder);
    WineDrive drive('J');
    drive.dir().Write(folder + "/MWORK/FAREA.DAT",
                      MakeDatabase({{"Gone", "C:\\GONE", "GONE.LST"},
                                    {"Hostile", "C:\\X\x1b[2J", "X.LST"}}));
    drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\nrem\r\nrem\r\n");
    ReadBack windows = RunOnWineConsole(drive, "1 2", "C=" + drive.Root() + folder);
    EXPECT_EQ(windows.status, 1);
    std::string rows;
    for (const std::string& row : windows.rows) rows += row + "\n";
    EXPECT_NE(rows.find("kestrano: area 1: no such directory: C:\\GONE (" + drive.Root() +
                        folder + "\\GONE)\n"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("kestrano: area 2: no such directory: C:\\X\\x1B[2J (" +
                        drive.Root() + folder + "\\X\\x1B[2J)\n"),
              std::string::npos)
        << rows;
  }
}

// Keys typed while a command prints, before the run has ended, are left
// in the console's input for whoever reads it next, and the console shows
// what it shows when nothing is typed.
TEST(WindowsConsoleTest, KeysTypedWhileACommandPrintsReachTheNextReader) {
  const std::vector<AreaSpec> areas = {{"One", "C:\\A1", "ONE.LST"},
                                       {"Two", "C:\\A2", "TWO.LST"}};
  ReadBack runs[2];
  for (int typed = 0; typed < 2; ++typed) {
    SCOPED_TRACE(typed ? "keys typed" : "no keys");
    WineDrive drive('J');
    for (const char* directory : {"A1", "A2"}) drive.dir().MakeDirectory(directory);
    drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase(areas));
    // The first command prints, then waits until GO.FLG is there (the
    // keys are typed first).
    drive.dir().Write("WAIT.BAT",
                      "@echo off\r\necho PRINTED\r\n:wait\r\nif not exist ..\\GO.FLG goto wait\r\n");
    drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\n..\\WAIT.BAT\r\nrem\r\n");
    runs[typed] = RunOnWineConsole(drive, "ALL", "", [&](const TmuxPane& pane) {
      ASSERT_TRUE(pane.WaitForText("PRINTED", 120)) << pane.Capture(false);
      if (typed) pane.SendKeys("xyz");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      drive.dir().Write("GO.FLG", "");
    });
    EXPECT_EQ(runs[typed].status, 0);
  }
  std::string rows;
  for (const std::string& row : runs[0].rows) rows += row + "\n";
  size_t printed = rows.find("PRINTED\n");
  ASSERT_NE(printed, std::string::npos) << rows;
  EXPECT_NE(rows.find("Creating TWO.LST for File Area # 2", printed), std::string::npos) << rows;
  EXPECT_EQ(runs[0].keys, "");
  EXPECT_EQ(runs[1].keys, "xyz");
  EXPECT_EQ(runs[1].rows, runs[0].rows);
  EXPECT_EQ(runs[1].cursor_row, runs[0].cursor_row);
  EXPECT_EQ(runs[1].cursor_column, runs[0].cursor_column);
}

TEST(WindowsConsoleTest, CtrlCStopsTheRunOnceTheCommandHasEnded) {
  WineDrive drive('Q');
  drive.dir().MakeDirectory("A1");
  drive.dir().MakeDirectory("A2");
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase({{"One", "C:\\A1", "ONE.LST"},
                                                     {"Two", "C:\\A2", "TWO.LST"}}));
  std::filesystem::copy_file(TestProgramExe("outlasts_ctrl_c.exe"),
                             drive.dir().path() + "/OUTLASTS.EXE");
  drive.dir().Write("KESTRANO.CFG", "C:\\\r\nN\r\nWAIT\r\nWAIT\r\n");
  RunOptions options = UnderWine();
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  std::string status_file = drive.dir().path() + "/status";
  // The shell around it ignores the interrupt, as wine then does: Ctrl-C
  // reaches the programs only as wine's console event.  The interpreter
  // itself outlasts the Ctrl-C (wine's cmd.exe would end at once, and
  // leave the program it started running), so it is COMSPEC.
  std::string command = "trap '' INT; cd " + Quoted(drive.dir().path()) + " && env" +
                        EnvWords(options) + " " + Quoted(WineBinary()) +
                        " OUTLASTS.EXE --start " + Quoted(KestranoExe()) + " ALL; s=$?; " +
                        "[ -e A1/OUTLASTED ] && echo outlasted >" + Quoted(status_file) +
                        "; echo $s >>" + Quoted(status_file) + "; exec sleep 600";
  TmuxPane pane(command, kRows, kColumns);
  ASSERT_TRUE(pane.WaitForText("waiting", 120)) << pane.Capture(false);
  pane.SendKeys("C-c");
  double until = MonotonicSeconds() + 60;
  while (!drive.dir().Exists("status") && MonotonicSeconds() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Kestrano ended after the command, which ended with status 0, and with
  // the status of a program stopped by Ctrl-C (0xC000013A; wine hands its
  // low byte to the shell); the second area was not run.
  EXPECT_EQ(drive.dir().Read("status"), "outlasted\n58\n") << pane.Capture(false);
  EXPECT_FALSE(drive.dir().Exists("A2/TWO.LST"));
  // Its last line says where the run was when it stopped.
  EXPECT_TRUE(pane.WaitForText("kestrano: area 1: the run ended by Ctrl-C", 10))
      << pane.Capture(false);
}

}  // namespace
}  // namespace kestrano
