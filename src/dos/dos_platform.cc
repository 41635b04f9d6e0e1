/*
 * Sorts each command line into one carried out in the process and one handed to the interpreter,
 * and turns DOS paths into host paths before the host opens or examines them. RunCommand first
 * lets the derived class flush earlier output, then picks the route from the parsed action and
 * InterpreterNamed. StartsProgram answers from the same parse, which both share through a one-line
 * cache.
 */
#include "dos/dos_platform.h"

#include <utility>

#include "base/printable_text.h"
#include "dos/line_failure.h"
#include "dos/plain_name.h"

namespace kestrano {

// The members are initialised in the order the class declares them: host_files_ and
// drive_map_warnings_ must come before drives_, whose AtStart call uses both, and drives_ before
// builtins_.
DosPlatform::DosPlatform(std::string command_tail,
                         std::unique_ptr<HostFiles> host_files,
                         const char* drive_map)
    : command_tail_(std::move(command_tail)),
      host_files_(std::move(host_files)),
      drives_(Drives::AtStart(*host_files_, drive_map, &drive_map_warnings_)),
      builtins_(drives_, *host_files_, [this](const std::string& directory) {
        EnteredDirectory(directory);
      }) {}

std::unique_ptr<ReadOnlyFile> DosPlatform::OpenForReading(
    const std::string& dos_path, std::string* error) {
  std::optional<std::string> host_path = drives_.Resolve(dos_path);
  if (!host_path) {
    *error = drives_.WhyNotResolved(dos_path);
    return nullptr;
  }
  return host_files_->OpenReadOnly(*host_path, error);
}

bool DosPlatform::IsDirectory(const std::string& dos_path) {
  std::optional<std::string> host_path = drives_.Resolve(dos_path);
  return host_path && host_files_->IsDirectory(*host_path);
}

std::optional<std::string> DosPlatform::HostPath(const std::string& dos_path) {
  std::optional<std::string> path = drives_.AbsoluteHostPath(dos_path);
  if (path) path = host_files_->Shown(*path);
  return path;
}

bool DosPlatform::RunCommand(const CommandRequest& request,
                             CommandOutcome* outcome, std::string* error) {
  *outcome = CommandOutcome{};
  // What the program wrote comes before anything the line shows.
  BeforeLine();
  // This refers to the cached parse, so a Parsed call for a different line would overwrite it
  // while it is still in use below.
  const ParsedLine& parsed = Parsed(request);
  if (IsBuiltinLine(parsed.action))
    return builtins_.Run(parsed, outcome, error);
  if (parsed.action == LineAction::kDelete && !InterpreterNamed()) {
    // What is said of the delete names the area it was made in.
    auto area = [&request] {
      return request.area != nullptr
                 ? "area " + std::to_string(request.area->number) + ": "
                 : std::string();
    };
    // A configured DEL deletes the list file, a name in the area's own
    // directory, and nothing that a path from the database names.
    if (request.literal_from != std::string::npos) {
      std::string why = WhyNotPlainName(parsed.argument, WindowsNames());
      if (!why.empty())
        return FailLine(area() + why + ": " + BoardText(parsed.argument) +
                            "; not deleted",
                        error);
    }
    builtins_.Delete(parsed.argument, [this, &area](const std::string& text) {
      Report(area() + text);
    });
    // The line counts as carried out whatever the delete had to say; its messages have gone to
    // Report, not to `error`.
    return true;
  }
  return HandOver(request, outcome, error);
}

bool DosPlatform::StartsProgram(const CommandRequest& request) {
  return MayStartProgram(Parsed(request).action, InterpreterNamed());
}

const ParsedLine& DosPlatform::Parsed(const CommandRequest& request) {
  // The tail's position is part of the key because the same text can read differently with a
  // literal tail.
  if (request.line != parsed_line_ ||
      request.literal_from != parsed_literal_from_) {
    parsed_ = ParseLine(request.line, request.literal_from);
    parsed_line_ = request.line;
    parsed_literal_from_ = request.literal_from;
  }
  return parsed_;
}

}  // namespace kestrano
