// The platform's start on Windows: command tail, drives, the console; the
// environment, output and reports.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "base/printable_text.h"
#include "dos/command_tail.h"
#include "dos/drive_map.h"
#include "host/common/wide_text.h"
#include "host/win32/environment.h"
#include "host/win32/host_platform.h"

namespace kestrano {
namespace {

// CONOUT$, the console's screen buffer, whatever standard output is.
HANDLE OpenConsoleOutput() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     0, nullptr);
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode);
}

constexpr size_t kOutputGathered = 16384;

// The process's own words are taken from its command line as DOS gave it;
// words a caller chose (none, or a few of its own) are joined with one
// blank each, as on other systems.
std::string CommandTailFor(int argc, char** argv) {
  if (argc > 1 && argv == __argv)
    return CommandTailOf(std::u16string_view(
        reinterpret_cast<const char16_t*>(GetCommandLineW())));
  return CommandTailOfWords(argc, argv);
}

}  // namespace

std::unique_ptr<Platform> MakePlatform(int argc, char** argv) {
  return std::make_unique<Win32Platform>(argc, argv);
}

Win32Platform::Win32Platform(int argc, char** argv)
    : DosPlatform(CommandTailFor(argc, argv), MakeHostFiles(),
                  SystemDriveMap().c_str()) {
  // Messages are UTF-8 inside, written to a console as wide characters:
  // board texts in them show their code page 437 glyphs.
  SetMessageCharset(MessageCharset::kUtf8);
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1)
      own_environment_.emplace_back(entry);
    FreeEnvironmentStringsW(own);
  }
  InstallControlCHandler();
  output_is_console_ = IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  console_output_ = OpenConsoleOutput();
  if (IsConsole(console_output_)) {
    screen_ = MakeConsoleScreen(console_output_);
  } else if (console_output_ != INVALID_HANDLE_VALUE) {
    CloseHandle(console_output_);
    console_output_ = INVALID_HANDLE_VALUE;
  }
  // Standard output on a console of its own (not CONOUT$) is written as
  // the byte stream it then is.
  if (!screen_) output_is_console_ = false;
  // The machine's own drives need no check; a map the sysop gave does.
  std::optional<std::wstring> given = EnvironmentValue(L"KESTRANO_DRIVES");
  if (given && !given->empty()) CheckDriveRoots();
}

Win32Platform::~Win32Platform() {
  // A Ctrl-C after the last command still ends the run as one.
  if (ControlCNoted()) StopOnControlC();
  FlushOutput();
  PutConsoleBack();
  screen_.reset();
  if (console_output_ != INVALID_HANDLE_VALUE) CloseHandle(console_output_);
}

bool Win32Platform::InputIsTerminal() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

std::optional<std::string> Win32Platform::GetEnv(const std::string& name) {
  // Windows finds names case-blind: ComSpec is COMSPEC.
  std::optional<std::wstring> value = EnvironmentValue(Wide(name).c_str());
  if (!value) return std::nullopt;
  return Narrow(*value);
}

void Win32Platform::WriteOutput(std::string_view bytes) {
  output_.append(bytes);
  if (output_.size() >= kOutputGathered) FlushOutput();
  if (ControlCNoted()) StopOnControlC();
}

void Win32Platform::FlushOutput() {
  if (output_.empty()) return;
  WriteHandle(GetStdHandle(STD_OUTPUT_HANDLE), output_);
  output_.clear();
}

void Win32Platform::WriteHandle(HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  if (IsConsole(handle)) {
    std::wstring text = Wide(bytes);
    DWORD written;
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()),
                  &written, nullptr);
    return;
  }
  // A refused write is ignored.
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                   &written, nullptr) ||
        written == 0)
      return;
    bytes.remove_prefix(written);
  }
}

void Win32Platform::Report(const std::string& text) {
  FlushOutput();
  // A message holds host paths and the system's words (UTF-8) beside the
  // board's text (code page 437): each shown as the characters it stands
  // for, through the console, or as UTF-8 to a file or pipe.
  std::u16string message = MessageUtf16("kestrano: " + text);
  std::wstring wide(message.begin(), message.end());
  wide += L"\r\n";
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(handle)) {
    DWORD written;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  WriteHandle(handle, Utf8(wide));
}

std::optional<ScreenSize> Win32Platform::TerminalSize() {
  if (!screen_) return std::nullopt;
  return screen_->WindowSize();
}

std::optional<CursorPosition> Win32Platform::QueryCursor() {
  if (!screen_) return std::nullopt;
  return screen_->Cursor();
}

void Win32Platform::PutConsoleBack() {
  if (screen_ && restore_.show_cursor) screen_->ShowCursor(true);
  restore_ = {};
}

void Win32Platform::StopOnControlC() {
  FlushOutput();
  // One line says where the run was when it stopped.
  Report((run_place_.empty() ? "" : run_place_ + ": ") +
         "the run ended by Ctrl-C");
  PutConsoleBack();
  ExitProcess(kControlCExit);
}

}  // namespace kestrano
