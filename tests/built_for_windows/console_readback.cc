// Runs a program on this console and then reads the console back as the
// program left it, for the tests that compare it with a terminal's screen:
//
//   console_readback OUT PROGRAM [ARGUMENT...]
//
// The visible window is blanked in light grey on black and the cursor put
// at its top left first, as a fresh terminal is.  OUT gets (UTF-8, LF line
// ends) "status N", "cursor ROW COLUMN" (from 1, in the window), "keys
// TEXT" (the characters of the keys still waiting in the console's input,
// which the next reader would get), then for each row of the window its
// characters, trailing blanks dropped, and after all of them, for each
// row, one hex digit a cell: the low four bits of its attribute (the
// foreground), then one for the background.
#include <windows.h>

#include <string>
#include <vector>

#include "win32_utf8.h"

namespace {

// `argument` as one word of a command line for the C runtime.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info))
    return 3;
  SMALL_RECT window = info.srWindow;
  SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
  DWORD done;
  for (SHORT row = window.Top; row <= window.Bottom; ++row) {
    FillConsoleOutputCharacterW(console, L' ', width, COORD{window.Left, row}, &done);
    FillConsoleOutputAttribute(console, 7, width, COORD{window.Left, row}, &done);
  }
  SetConsoleTextAttribute(console, 7);
  SetConsoleCursorPosition(console, COORD{window.Left, window.Top});

  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
  std::wstring command_line;
  for (int i = 2; i < argc; ++i) command_line += (i > 2 ? L" " : L"") + Quoted(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[2], command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process))
    return 4;
  CloseHandle(process.hThread);
  // Wine's console takes keys from its terminal only while a program waits
  // for them: waiting too, as the program runs, has them reach the
  // console's input as they are typed, as on a real console.
  while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    if (input != INVALID_HANDLE_VALUE && WaitForSingleObject(input, 20) == WAIT_OBJECT_0)
      Sleep(20);
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);

  std::wstring keys;
  DWORD waiting = 0;
  while (input != INVALID_HANDLE_VALUE && GetNumberOfConsoleInputEvents(input, &waiting) &&
         waiting > 0) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        record.Event.KeyEvent.uChar.UnicodeChar != 0)
      keys += record.Event.KeyEvent.uChar.UnicodeChar;
  }
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);

  GetConsoleScreenBufferInfo(console, &info);
  window = info.srWindow;
  width = static_cast<SHORT>(window.Right - window.Left + 1);
  SHORT height = static_cast<SHORT>(window.Bottom - window.Top + 1);
  std::vector<CHAR_INFO> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  SMALL_RECT region = window;
  ReadConsoleOutputW(console, cells.data(), COORD{width, height}, COORD{0, 0}, &region);

  std::string out = "status " + std::to_string(status) + "\ncursor " +
                    std::to_string(info.dwCursorPosition.Y - window.Top + 1) + " " +
                    std::to_string(info.dwCursorPosition.X - window.Left + 1) + "\nkeys " +
                    Utf8(keys.c_str()) + "\n";
  static const char kHex[] = "0123456789abcdef";
  std::string attributes;
  for (SHORT row = 0; row < height; ++row) {
    std::wstring text;
    for (SHORT column = 0; column < width; ++column) {
      const CHAR_INFO& cell = cells[static_cast<size_t>(row) * width + column];
      text += cell.Char.UnicodeChar == 0 ? L' ' : cell.Char.UnicodeChar;
      attributes += kHex[cell.Attributes & 15];
      attributes += kHex[(cell.Attributes >> 4) & 15];
    }
    while (!text.empty() && text.back() == L' ') text.pop_back();
    out += Utf8(text.c_str()) + "\n";
    attributes += "\n";
  }
  out += attributes;
  HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 5;
  WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &done, nullptr);
  CloseHandle(file);
  return 0;
}
