// A platform in memory for the fuzz targets: files held as bytes (with an
// optional length beyond the bytes, read as zeros, and an optional offset
// from which reads fail), output kept for the targets to check, and
// cursor answers taken from a list.
#ifndef KESTRANO_FUZZ_FUZZ_PLATFORM_H_
#define KESTRANO_FUZZ_FUZZ_PLATFORM_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kestrano {

struct FuzzFile {
  std::string bytes;
  uint64_t length = 0;  // at least bytes.size(); the rest reads as zeros
  std::optional<uint64_t> fail_reads_from;  // reads reaching here fail
  bool length_fails = false;
};

// A file over a FuzzFile that stays owned by the caller.
class FuzzReadOnlyFile : public ReadOnlyFile {
 public:
  explicit FuzzReadOnlyFile(const FuzzFile& file) : file_(file) {}
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override;
  std::optional<uint64_t> Length() override;

 private:
  const FuzzFile& file_;
};

class FuzzPlatform : public Platform {
 public:
  std::map<std::string, FuzzFile> files;  // exact DOS path -> file
  std::map<std::string, std::string> environment;
  std::deque<std::optional<CursorPosition>> cursor_answers;
  std::optional<ScreenSize> screen_size;
  bool output_is_terminal = false;
  bool has_terminal = false;
  // What was written, each write kept whole so targets can check writes.
  std::deque<std::string> output_writes;
  std::deque<std::string> terminal_writes;
  TerminalRestore restore;

  std::string CommandTail() override { return ""; }
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool IsDirectory(const std::string&) override { return false; }
  std::optional<std::string> HostPath(const std::string&) override {
    return std::nullopt;
  }
  bool RunCommand(const CommandRequest&, CommandOutcome* outcome,
                  std::string*) override {
    *outcome = CommandOutcome{};
    return true;
  }
  char CurrentDrive() override { return 'C'; }
  bool OutputIsTerminal() override { return output_is_terminal; }
  bool InputIsTerminal() override { return output_is_terminal; }
  bool HasControllingTerminal() override { return has_terminal; }
  void WriteOutput(std::string_view bytes) override {
    output_writes.emplace_back(bytes);
  }
  void WriteTerminal(std::string_view bytes) override {
    terminal_writes.emplace_back(bytes);
  }
  std::optional<ScreenSize> TerminalSize() override { return screen_size; }
  std::optional<CursorPosition> QueryCursor() override;
  void SettleConsole() override {}
  bool StartsProgram(const CommandRequest&) override { return true; }
  void SetTerminalRestore(const TerminalRestore& what) override {
    restore = what;
  }
  void Report(const std::string&) override {}
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override {}
};

// A cheap hash of the input, for choices that should not spoil the
// readability of the seeds (a file length, where reads fail).
uint64_t InputHash(const uint8_t* data, size_t size);

// Makes a fresh directory under $TMPDIR (or /tmp) whose name starts with
// `prefix`, removed with all it holds when the process exits, and returns
// its real path.  One such directory per process.
std::string MakeTempTree(const char* prefix);

// Stops the run as a finding when `condition` is false.
void Check(bool condition, const char* what);

}  // namespace kestrano

#endif  // KESTRANO_FUZZ_FUZZ_PLATFORM_H_
