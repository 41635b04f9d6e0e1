// A platform in memory that records the run, for the tests of what the
// run asks of its platform: files keyed by the exact DOS path the program
// asks for (FakeFile: a length beyond their bytes, read as zeros, and
// failures on demand), every write kept, a log of the command lines handed
// over (none is carried out), and cursor answers from a list.  For DOS
// paths resolved on drives as the program resolves them, use
// MemoryPlatform (memory_platform.h): the program's own DOS platform over
// files in memory.
#ifndef KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fake_file.h"

namespace kestrano {

class FakePlatform : public Platform {
 public:
  std::string command_tail;
  std::map<std::string, FakeFile> files;     // DOS path -> file
  std::set<std::string> directories;         // DOS paths that are directories
  std::map<std::string, std::string> host_paths;  // DOS path -> host path
  std::vector<std::string> opened;           // every path asked for
  std::vector<std::string> commands;         // lines handed over
  std::vector<std::string> reports;          // lines for standard error
  std::set<std::string> failing_commands;    // lines whose hand-over fails
  std::map<std::string, CommandOutcome> outcomes;  // how a line's program ends
  std::vector<CommandRequest> requests;      // every request, in full
  std::map<std::string, std::string> environment;
  // The current drive: a drive change ("X:") handed over makes X current.
  char current_drive = 'C';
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
  int keys_waited = 0;
  int questions_ended = 0;

  std::string CommandTail() override { return command_tail; }
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool IsDirectory(const std::string& dos_path) override {
    return directories.count(dos_path) != 0;
  }
  std::optional<std::string> HostPath(const std::string& dos_path) override;
  bool RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error) override;
  char CurrentDrive() override { return current_drive; }
  bool WindowsNames() override { return windows_names; }
  bool OutputIsTerminal() override { return output_is_terminal; }
  bool InputIsTerminal() override { return input_is_terminal; }
  bool HasControllingTerminal() override { return has_terminal; }
  void WriteOutput(std::string_view bytes) override;
  void WriteTerminal(std::string_view bytes) override;
  std::optional<ScreenSize> TerminalSize() override { return screen_size; }
  std::optional<CursorPosition> QueryCursor() override;
  void SettleConsole() override { ++questions_ended; }
  // Every line may start a program, as with COMSPEC set.
  bool StartsProgram(const CommandRequest&) override { return true; }
  void SetTerminalRestore(const TerminalRestore& what) override {
    restore = what;
  }
  void Report(const std::string& text) override { reports.push_back(text); }
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override { ++keys_waited; }
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_
