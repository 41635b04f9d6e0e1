// The real platform.  Its parts live in the *-posix.cc files beside this
// header, one concern each.
#ifndef KESTRANO_PLATFORM_POSIX_PLATFORM_H_
#define KESTRANO_PLATFORM_POSIX_PLATFORM_H_

#include <optional>
#include <string>

#include "platform/drives.h"
#include "platform/platform.h"

namespace kestrano {

class PosixPlatform : public Platform {
 public:
  PosixPlatform(int argc, char** argv);
  ~PosixPlatform() override;

  std::string CommandTail() override;
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool IsDirectory(const std::string& dos_path) override;
  bool RunCommand(const std::string& line, size_t literal_from,
                  std::string* error) override;
  bool OutputIsTerminal() override { return output_is_terminal_; }
  bool InputIsTerminal() override;
  bool HasControllingTerminal() override;
  void WriteOutput(std::string_view bytes) override;
  void WriteTerminal(std::string_view bytes) override;
  std::optional<ScreenSize> TerminalSize() override;
  std::optional<CursorPosition> QueryCursor() override;
  void SetTerminalRestore(std::string bytes) override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override;

  Drives& drives() { return drives_; }

 private:
  // Sets what the process does on signals (see signals-posix.cc).
  void InstallSignalHandling();
  // Moves the process into the current drive's current directory.
  void FollowCurrentDirectory();
  // Runs a line through the interpreter (COMSPEC, or the program's own).
  bool RunInterpreter(const std::string& line, size_t literal_from,
                      std::string* error);

  std::string command_tail_;
  Drives drives_;
  bool output_is_terminal_ = false;
  int terminal_fd_ = -1;  // the controlling terminal, or -1
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_POSIX_PLATFORM_H_
