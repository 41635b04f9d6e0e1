// The platform of the unit tests and the fuzz targets: the program's own
// DOS platform over a host in memory (MemoryHostFiles), so that DOS paths
// resolve as the program resolves them: drives from a map in
// KESTRANO_DRIVES's form, names taken as written first and then
// case-blind, drive changes, CD and DEL carried out by the program.
//
// What it cannot do in memory it records: every DOS path opened, every
// line and request handed to RunCommand (the drive changes and CD lines
// too), the lines a test makes fail as no hand-over could be made, how
// each line for an interpreter ends (no program starts), every write kept
// whole, the terminal the test says there is (its flags, its size, cursor
// answers from a list), the keys waited for, the questions settled and the
// restore asked for.
//
// A test puts its files where the program finds them: File() takes a DOS
// path and gives the FakeFile at the host path it leads to now (a length
// beyond its bytes, reads that fail; see fake_file.h), or host() gives the
// files by host path.  VtermPlatform (vterm_platform.h) and
// CellScreenPlatform (memory_cell_screen.h) build on it with a screen.
#ifndef KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_platform.h"
#include "support/fake_file.h"
#include "support/memory_host_files.h"

namespace kestrano {

class MemoryPlatform : public DosPlatform {
 public:
  // The drives of `drive_map` ("C=/c;D=/d"), their directories made in a
  // host that holds nothing else, and the run starting at the root of the
  // drive that is current when no drive holds the working directory (C
  // when it is mapped).
  explicit MemoryPlatform(const std::string& drive_map = "C=/c");
  // The drives of `drive_map` on `host`, which the platform then holds
  // (see host()), and `tail` the command tail; the drive whose directory
  // holds host.cwd is current, as at a run's start.
  MemoryPlatform(MemoryHostFiles host, const std::string& drive_map,
                 std::string tail = "");

  // The files, for a test to change or look at.
  MemoryHostFiles& host() { return static_cast<MemoryHostFiles&>(host_files()); }
  // The file at the host path `dos_path` leads to now (HostPath), made
  // empty, with the directories on its way, when there is none.  A path
  // on a drive that does not exist is a mistake of the test: it throws
  // std::invalid_argument.
  FakeFile& File(const std::string& dos_path);
  // The directory `dos_path` leads to now, made with those on its way.
  void AddDirectory(const std::string& dos_path);
  // Removes the file `dos_path` leads to now, if there is one.
  void RemoveFile(const std::string& dos_path);

  std::string command_tail;
  std::vector<std::string> opened;                 // every DOS path opened
  std::vector<std::string> commands;               // every line, in order
  std::vector<CommandRequest> requests;            // every request, in full
  // Lines whose hand-over fails ("cannot be handed over"), before the
  // program carries out any of them.
  std::set<std::string> failing_commands;
  std::map<std::string, CommandOutcome> outcomes;  // how a handed line ends
  std::vector<std::string> reports;                // lines for standard error
  std::map<std::string, std::string> environment;
  std::string output;    // standard output
  std::string terminal;  // controlling terminal
  // The same, each write kept whole.
  std::deque<std::string> output_writes;
  std::deque<std::string> terminal_writes;
  std::optional<ScreenSize> screen_size;
  // The answers to the cursor questions, one each; none: no answer.
  std::deque<std::optional<CursorPosition>> cursor_answers;
  TerminalRestore restore;
  bool output_is_terminal = false;
  bool input_is_terminal = false;
  bool has_terminal = false;
  bool windows_names = false;
  // Whether an interpreter is named (COMSPEC); when not, DEL is the
  // program's own.
  bool interpreter_named = false;
  int keys_waited = 0;
  int questions_ended = 0;

  std::string CommandTail() override { return command_tail; }
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error) override;
  bool WindowsNames() override { return windows_names; }
  bool OutputIsTerminal() override { return output_is_terminal; }
  bool InputIsTerminal() override { return input_is_terminal; }
  bool HasControllingTerminal() override { return has_terminal; }
  void WriteOutput(std::string_view bytes) override;
  void WriteTerminal(std::string_view bytes) override;
  std::optional<ScreenSize> TerminalSize() override { return screen_size; }
  std::optional<CursorPosition> QueryCursor() override;
  void SettleConsole() override { ++questions_ended; }
  void SetTerminalRestore(const TerminalRestore& what) override { restore = what; }
  void Report(const std::string& text) override { reports.push_back(text); }
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override { ++keys_waited; }

 protected:
  bool InterpreterNamed() override { return interpreter_named; }
  void BeforeLine() override {}
  bool HandOver(const CommandRequest& request, CommandOutcome* outcome,
                std::string* error) override;

 private:
  // HostPath(dos_path), which must be there.
  std::string HostPathOf(const std::string& dos_path);
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_MEMORY_PLATFORM_H_
