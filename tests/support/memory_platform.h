// The program's own DOS platform over a host in memory (MemoryHostFiles),
// for the unit tests and the fuzz targets that mean DOS paths as the
// program resolves them: drives from a map in KESTRANO_DRIVES's form,
// names taken as written first and then case-blind, drive changes, CD and
// DEL carried out by the program.  What it cannot do in memory it records
// or refuses plainly: a line for an interpreter is kept in `commands` and
// ends as `outcomes` says (no program starts), and there is no terminal.
// FakePlatform (fake_platform.h) is the other fake: it records the run's
// calls, with files by exact DOS path.
#ifndef KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_platform.h"
#include "support/memory_host_files.h"

namespace kestrano {

class MemoryPlatform : public DosPlatform {
 public:
  // The drives of `drive_map` ("C=/c;D=/d") on `host`, which the platform
  // then holds (see host()); the drive whose directory holds host.cwd is
  // current, as at a run's start.
  MemoryPlatform(MemoryHostFiles host, const std::string& drive_map,
                 std::string command_tail = "");

  // The files, for a test to change or look at.
  MemoryHostFiles& host() { return static_cast<MemoryHostFiles&>(host_files()); }

  std::vector<std::string> commands;               // lines handed over
  std::map<std::string, CommandOutcome> outcomes;  // how a handed line ends
  std::vector<std::string> reports;                // lines for standard error
  std::map<std::string, std::string> environment;
  std::string output;    // standard output
  std::string terminal;  // what was written for the terminal (there is none)
  bool windows_names = false;
  // Whether an interpreter is named; when not, DEL is the program's own.
  bool interpreter_named = false;

  bool WindowsNames() override { return windows_names; }
  bool OutputIsTerminal() override { return false; }
  bool InputIsTerminal() override { return false; }
  bool HasControllingTerminal() override { return false; }
  void WriteOutput(std::string_view bytes) override { output.append(bytes); }
  void WriteTerminal(std::string_view bytes) override { terminal.append(bytes); }
  std::optional<ScreenSize> TerminalSize() override { return std::nullopt; }
  std::optional<CursorPosition> QueryCursor() override { return std::nullopt; }
  void SettleConsole() override {}
  void SetTerminalRestore(const TerminalRestore&) override {}
  void Report(const std::string& text) override { reports.push_back(text); }
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override {}

 protected:
  bool InterpreterNamed() override { return interpreter_named; }
  void BeforeLine() override {}
  bool HandOver(const CommandRequest& request, CommandOutcome* outcome,
                std::string* error) override;
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_
