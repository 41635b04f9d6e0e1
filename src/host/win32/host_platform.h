// The real platform on Windows.  Its parts live in the files
// beside this header, one concern each, as the POSIX ones do.
#ifndef KESTRANO_HOST_WIN32_HOST_PLATFORM_H_
#define KESTRANO_HOST_WIN32_HOST_PLATFORM_H_

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_platform.h"
#include "platform/cell_screen.h"

namespace kestrano {

// How a program ended by Ctrl-C ends (STATUS_CONTROL_C_EXIT).
inline constexpr DWORD kControlCExit = 0xC000013A;

// The console's screen buffer (CONOUT$) as cells; positions relative to its
// visible window.  Made by host/win32/cell_screen.cc.
std::unique_ptr<CellScreen> MakeConsoleScreen(HANDLE console_output);

// Ctrl-C and Ctrl-Break on the console (host/win32/command_signals.cc): the
// handler only notes them; the running command gets them from the shared console.
void InstallControlCHandler();
bool ControlCNoted();

class Win32Platform : public DosPlatform {
 public:
  // `argv` is main's, or words of the caller's own.
  Win32Platform(int argc, char** argv);
  ~Win32Platform() override;

  bool OutputIsTerminal() override { return output_is_console_; }
  bool InputIsTerminal() override;
  bool HasControllingTerminal() override { return screen_ != nullptr; }
  bool WindowsNames() override { return true; }
  // Output is gathered and written before anything else can show: before
  // each command line, before a report and the key prompt, at the end, and
  // whenever much has come together.
  void WriteOutput(std::string_view bytes) override;
  // There is no terminal that takes control sequences: the console is
  // written as cells (Screen).
  void WriteTerminal(std::string_view) override {}
  // The directory CD alone shows is host text (its names as Windows spells
  // them); the console prints it as the board's, code page 437.
  bool RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error) override;
  std::optional<ScreenSize> TerminalSize() override;
  std::optional<CursorPosition> QueryCursor() override;
  void SettleConsole() override {}
  void SetTerminalRestore(const TerminalRestore& restore) override {
    restore_ = restore;
  }
  CellScreen* Screen() override { return screen_.get(); }
  void Report(const std::string& text) override;
  void SetRunPlace(const std::string& place) override { run_place_ = place; }
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override;

 protected:
  // Every line but drive changes, CD and DEL goes to COMSPEC or cmd.exe.
  // DEL is the program's own, as without COMSPEC on other systems: one
  // file, never a directory, and no question asked of the user.
  bool InterpreterNamed() override { return false; }
  // The output so far written; a Ctrl-C noted by now stops the run.
  void BeforeLine() override;
  bool HandOver(const CommandRequest& request, CommandOutcome* outcome,
                std::string* error) override;

 private:
  std::string run_place_;  // for the line a Ctrl-C leaves
  void FlushOutput();
  // Writes bytes to a standard handle: as UTF-16 through the CP437 table
  // to a console, else the bytes as they are.
  static void WriteHandle(HANDLE handle, std::string_view bytes);
  // After a Ctrl-C has been noted: the output so far written, the console
  // put back, and the end with the status of a program stopped by Ctrl-C.
  void StopOnControlC();
  void PutConsoleBack();
  // The interpreter COMSPEC names, or the system's cmd.exe.
  std::wstring Interpreter();
  // The environment block for a command of `area` (null: of none) that
  // runs in `directory`, the working directory as Win32 tells it.
  std::wstring CommandEnvironment(const AreaFacts* area,
                                  const std::wstring& directory);
  bool RunInterpreter(const CommandRequest& request, CommandOutcome* outcome,
                      std::string* error);

  HANDLE console_output_ = INVALID_HANDLE_VALUE;  // CONOUT$, when there is one
  std::unique_ptr<CellScreen> screen_;
  bool output_is_console_ = false;
  TerminalRestore restore_;
  std::string output_;  // gathered for standard output
  // The program's environment as it started, which the commands get; the
  // program never changes its own.
  std::vector<std::wstring> own_environment_;
};

}  // namespace kestrano

#endif  // KESTRANO_HOST_WIN32_HOST_PLATFORM_H_
