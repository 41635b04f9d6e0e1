// The real platform.  Its parts live in the *-posix.cc files beside this
// header, one concern each.
#ifndef KESTRANO_PLATFORM_POSIX_PLATFORM_H_
#define KESTRANO_PLATFORM_POSIX_PLATFORM_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/area_entries.h"
#include "platform/dos_platform.h"
#include "platform/posix_cursor_question.h"
#include "platform/posix_gathered_output.h"
#include "platform/posix_terminal_watch.h"

namespace kestrano {

class PosixPlatform : public DosPlatform {
 public:
  PosixPlatform(int argc, char** argv);
  ~PosixPlatform() override;

  bool OutputIsTerminal() override { return output_is_terminal_; }
  bool InputIsTerminal() override;
  bool HasControllingTerminal() override;
  // Output is gathered, and written before anything else can show on the
  // same screen or in the same file: before each command line is carried
  // out, with a cursor question, before the key prompt, before the bytes
  // for an exit change, at the end, and whenever much has come together.
  void WriteOutput(std::string_view bytes) override;
  void WriteTerminal(std::string_view bytes) override;
  std::optional<ScreenSize> TerminalSize() override;
  std::optional<CursorPosition> QueryCursor() override;
  bool KeysHeldQuestion() override { return keys_held_question_; }
  void SettleConsole() override;
  bool CursorUntouched() override;
  void SetTerminalRestore(const TerminalRestore& restore) override;
  void Report(const std::string& text) override;
  void SetRunPlace(const std::string& place) override;
  bool SetMessageSink(MessageSink* sink) override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  void WaitForKey() override;

 protected:
  std::unique_ptr<ReadOnlyFile> OpenHostFile(const std::string& host_path,
                                             std::string* error) override;
  bool IsHostDirectory(const std::string& host_path) override;
  // COMSPEC, when set, gets every line but drive changes and CD.
  bool InterpreterNamed() override { return comspec_ != nullptr; }
  void BeforeLine() override { FlushOutput(); }
  bool HandOver(const CommandRequest& request, CommandOutcome* outcome,
                std::string* error) override;
  // PWD names it, as a shell would keep it for the commands it starts.
  void EnteredDirectory(const std::string& host_directory) override;

 private:
  // Sets what the process does on signals (see signals-posix.cc).
  void InstallSignalHandling();
  // Writes what output has been gathered.  The terminal watch then
  // forgets the program's own writes.
  void FlushOutput();
  // Writes what output has been gathered, and tells whether there was any.
  bool WriteGathered();
  // The environment of the commands: the program's own, with PWD naming
  // the working directory once the program has moved.
  void SetCommandPwd(const std::string& directory);
  // The environment for a command of `area` (null: of no area): the
  // program's own, with the area's entries (see kAreaEntryNames) in front.
  char* const* CommandEnvironment(const AreaFacts* area);
  // Puts a PWD right that does not name the working directory, once.
  void CheckPwdOnce();
  // Hands a line to the program COMSPEC names, with "/C".
  bool RunComspec(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error);
  // The program's own interpreter for a line that is no built-in: started
  // directly when the shell would do no more, else through /bin/sh.
  bool RunOwnInterpreter(const CommandRequest& request, CommandOutcome* outcome,
                         std::string* error);

  bool output_is_terminal_ = false;
  int terminal_fd_ = -1;  // the controlling terminal, or -1
  pid_t process_group_ = 0;
  // Whether standard output is the controlling terminal: unknown (-1),
  // no (0), yes (1).
  int output_is_controlling_ = -1;
  CursorQuestion question_;  // the cursor position question
  bool keys_held_question_ = false;  // the last one, unasked for keys
  TerminalWatch watch_;      // who else wrote to or read from the terminal
  MessageSink* message_sink_ = nullptr;  // the console, for messages
  GatheredOutput output_;           // gathered for standard output
  GatheredOutput terminal_output_;  // and for the controlling terminal

  // The commands' environment: the entries of the area first (kAreaEntries
  // of them, rewritten for each command of an area and left out for a line
  // of none), then the program's own.
  std::vector<char*> command_environment_;
  std::string area_entries_[kAreaEntries];
  size_t pwd_index_ = static_cast<size_t>(-1);  // PWD's entry in it, if any
  std::string pwd_entry_;                       // "PWD=..." once changed
  bool pwd_checked_ = false;
  // COMSPEC and PATH as the program found them (null: unset); the program
  // never changes its environment.
  const char* comspec_ = nullptr;
  const char* path_ = nullptr;
};

}  // namespace kestrano

#endif  // KESTRANO_PLATFORM_POSIX_PLATFORM_H_
