// A platform in memory, for tests of the run logic: files keyed by the
// exact DOS path the program asks for, a log of the command lines handed
// over, and failures on demand.
#ifndef KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_
#define KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kestrano {

class FakePlatform : public Platform {
 public:
  std::string command_tail;
  std::map<std::string, std::string> files;  // DOS path -> contents
  std::set<std::string> unreadable;          // open works, reads fail
  std::map<std::string, uint64_t> fail_reads_from;  // reads at or past fail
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
  bool output_is_terminal = false;
  bool input_is_terminal = false;
  bool has_terminal = false;
  int keys_waited = 0;
  int questions_ended = 0;

  std::string CommandTail() override { return command_tail; }
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool IsDirectory(const std::string& dos_path) override {
    return directories.count(dos_path) != 0;
  }
  std::optional<std::string> HostPath(const std::string& dos_path) override {
    auto it = host_paths.find(dos_path);
    if (it == host_paths.end()) return std::nullopt;
    return it->second;
  }
  bool RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error) override;
  char CurrentDrive() override { return current_drive; }
  bool OutputIsTerminal() override { return output_is_terminal; }
  bool InputIsTerminal() override { return input_is_terminal; }
  bool HasControllingTerminal() override { return has_terminal; }
  void WriteOutput(std::string_view bytes) override { output.append(bytes); }
  void WriteTerminal(std::string_view bytes) override {
    terminal.append(bytes);
  }
  std::optional<ScreenSize> TerminalSize() override { return std::nullopt; }
  std::optional<CursorPosition> QueryCursor() override { return std::nullopt; }
  void SettleConsole() override { ++questions_ended; }
  // Every line may start a program, as with COMSPEC set.
  bool StartsProgram(const CommandRequest&) override { return true; }
  void SetTerminalRestore(const TerminalRestore&) override {}
  void Report(const std::string& text) override { reports.push_back(text); }
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override { ++keys_waited; }
};

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_FAKE_PLATFORM_H_
