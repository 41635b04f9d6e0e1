// What the platform is on every system: the command tail, the drives the
// program keeps and the lines it carries out on them, and DOS paths
// resolved on those drives.  A system's platform derives from it and adds
// only the host's part: opening a file, what a directory is, and handing
// a line to the interpreter.
#ifndef KESTRANO_DOS_DOS_PLATFORM_H_
#define KESTRANO_DOS_DOS_PLATFORM_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/builtin_lines.h"
#include "dos/dos_line.h"
#include "dos/drives.h"
#include "platform/host_files.h"
#include "platform/platform.h"

namespace kestrano {

class DosPlatform : public Platform {
 public:
  DosPlatform(const DosPlatform&) = delete;
  DosPlatform& operator=(const DosPlatform&) = delete;

  std::string CommandTail() override { return command_tail_; }
  std::unique_ptr<ReadOnlyFile> OpenForReading(const std::string& dos_path,
                                               std::string* error) override;
  bool IsDirectory(const std::string& dos_path) override;
  std::optional<std::string> HostPath(const std::string& dos_path) override;
  // Drive changes and CD lines are carried out here, whatever interpreter
  // is named; DEL too when none is.  Every other line is handed over.
  bool RunCommand(const CommandRequest& request, CommandOutcome* outcome,
                  std::string* error) override;
  char CurrentDrive() override { return drives_.CurrentDrive(); }
  bool StartsProgram(const CommandRequest& request) override;
  std::vector<std::string> DriveMapWarnings() override {
    return drive_map_warnings_;
  }

 protected:
  // The drives are those of `drive_map` (KESTRANO_DRIVES's form; null:
  // none given) on `host_files`.
  DosPlatform(std::string command_tail, std::unique_ptr<HostFiles> host_files,
              const char* drive_map);

  // Adds a warning for each mapped drive whose directory does not exist,
  // for a map the sysop gave.
  void CheckDriveRoots() { drives_.CheckRoots(&drive_map_warnings_); }

  Drives& drives() { return drives_; }
  HostFiles& host_files() { return *host_files_; }

  // Whether the lines that are not the program's own all go to a named
  // interpreter; when not, the program carries out DEL itself.
  virtual bool InterpreterNamed() = 0;
  // What comes before every line: the output so far written.
  virtual void BeforeLine() = 0;
  // Hands a line the program does not carry out itself to the interpreter.
  virtual bool HandOver(const CommandRequest& request, CommandOutcome* outcome,
                        std::string* error) = 0;
  // Told each host directory the process has entered.
  virtual void EnteredDirectory(const std::string& /*host_directory*/) {}

 private:
  // What the request's line asks (ParseLine).  StartsProgram and
  // RunCommand ask it of the same line one right after the other, so the
  // last line read is kept with what it asked.
  const ParsedLine& Parsed(const CommandRequest& request);

  std::string command_tail_;
  std::unique_ptr<HostFiles> host_files_;
  std::vector<std::string> drive_map_warnings_;
  Drives drives_;
  BuiltinLines builtins_;
  std::string parsed_line_;
  size_t parsed_literal_from_ = std::string::npos;
  ParsedLine parsed_;  // what parsed_line_ asks
};

}  // namespace kestrano

#endif  // KESTRANO_DOS_DOS_PLATFORM_H_
