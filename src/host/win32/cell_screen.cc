// Windows only: the console is a grid of cells written by calls; on POSIX
// it is a terminal (posix/terminal.cc).
// The Win32 console's screen buffer as a screen of cells.  Rows and columns
// are counted in its visible window, which is often a small part of a
// buffer thousands of rows tall.  Only the console's own calls are used, no
// control sequences: the console keeps one model of the screen.
#include <windows.h>

#include <vector>

#include "host/win32/host_platform.h"

namespace kestrano {
namespace {

class ConsoleScreen : public CellScreen {
 public:
  explicit ConsoleScreen(HANDLE output) : output_(output) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(output_, &info))
      start_attribute_ = static_cast<uint8_t>(info.wAttributes & 0xFF);
  }

  ScreenSize WindowSize() override {
    SMALL_RECT window = Window();
    return {window.Bottom - window.Top + 1, window.Right - window.Left + 1};
  }

  CursorPosition Cursor() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info)) return {};
    return {info.dwCursorPosition.Y - info.srWindow.Top + 1,
            info.dwCursorPosition.X - info.srWindow.Left + 1};
  }

  void MoveCursor(CursorPosition at) override {
    SMALL_RECT window = Window();
    SetConsoleCursorPosition(output_, Place(window, at.row, at.column));
  }

  void ShowCursor(bool shown) override {
    CONSOLE_CURSOR_INFO info;
    if (!GetConsoleCursorInfo(output_, &info)) return;
    info.bVisible = shown ? TRUE : FALSE;
    SetConsoleCursorInfo(output_, &info);
  }

  void WriteCells(CursorPosition at, std::u16string_view characters,
                  uint8_t attribute) override {
    SMALL_RECT window = Window();
    int room = window.Right - window.Left + 1 - (at.column - 1);
    if (room <= 0 || characters.empty()) return;
    int count = std::min(room, static_cast<int>(characters.size()));
    std::vector<CHAR_INFO> cells(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      cells[static_cast<size_t>(i)].Char.UnicodeChar =
          static_cast<WCHAR>(characters[static_cast<size_t>(i)]);
      cells[static_cast<size_t>(i)].Attributes = attribute;
    }
    COORD from = Place(window, at.row, at.column);
    SMALL_RECT region{from.X, from.Y, static_cast<SHORT>(from.X + count - 1),
                      from.Y};
    WriteConsoleOutputW(output_, cells.data(),
                        COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                        &region);
  }

  void ScrollUp(int top, int bottom, uint8_t attribute) override {
    SMALL_RECT window = Window();
    SHORT first = static_cast<SHORT>(window.Top + top - 1);
    SHORT last = static_cast<SHORT>(window.Top + bottom - 1);
    CHAR_INFO fill;
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = attribute;
    if (first == last) {
      Blank(window.Left, window.Right, first, attribute);
      return;
    }
    // The rows below the top move up onto it; the clip keeps every other
    // row as it is, and the bottom row, uncovered, gets the fill.
    SMALL_RECT moved{window.Left, static_cast<SHORT>(first + 1), window.Right, last};
    SMALL_RECT clip{window.Left, first, window.Right, last};
    ScrollConsoleScreenBufferW(output_, &moved, &clip, COORD{window.Left, first},
                               &fill);
  }

  void Clear(uint8_t attribute) override {
    SMALL_RECT window = Window();
    for (SHORT row = window.Top; row <= window.Bottom; ++row)
      Blank(window.Left, window.Right, row, attribute);
  }

  uint8_t StartAttribute() override { return start_attribute_; }

  void SetAttribute(uint8_t attribute) override {
    SetConsoleTextAttribute(output_, attribute);
  }

  void Beep() override {
    DWORD written;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
  }

 private:
  SMALL_RECT Window() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info)) return {0, 0, 79, 24};
    return info.srWindow;
  }

  static COORD Place(const SMALL_RECT& window, int row, int column) {
    return {static_cast<SHORT>(window.Left + column - 1),
            static_cast<SHORT>(window.Top + row - 1)};
  }

  void Blank(SHORT left, SHORT right, SHORT row, uint8_t attribute) {
    DWORD length = static_cast<DWORD>(right - left + 1), done;
    FillConsoleOutputCharacterW(output_, L' ', length, COORD{left, row}, &done);
    FillConsoleOutputAttribute(output_, attribute, length, COORD{left, row}, &done);
  }

  HANDLE output_;
  uint8_t start_attribute_ = 7;
};

}  // namespace

std::unique_ptr<CellScreen> MakeConsoleScreen(HANDLE console_output) {
  return std::make_unique<ConsoleScreen>(console_output);
}

}  // namespace kestrano
