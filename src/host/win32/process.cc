// The command interpreter on Windows.  Drive changes and CD lines are
// carried out here, on the drives the program keeps (builtin_lines.h);
// every other line goes to the interpreter COMSPEC names, or the system's
// cmd.exe, with /C and the line (cmd_command.h).  Each command gets the
// current directory of every drive in the hidden "=X:" entries of its
// environment, as cmd.exe keeps them, and runs in the current drive's
// (never anywhere else: see host/win32/command_directory.h).
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "dos/line_failure.h"
#include "host/common/area_entries.h"
#include "host/common/cmd_command.h"
#include "host/common/wide_text.h"
#include "host/win32/command_directory.h"
#include "host/win32/environment.h"
#include "host/win32/error.h"
#include "host/win32/host_platform.h"

namespace kestrano {
namespace {

// The name of an environment entry ("=C:" for "=C:=C:\BBS"), in upper
// case, for comparing as Windows compares names.
std::wstring EntryName(std::wstring_view entry) {
  size_t equals = entry.find(L'=', 1);
  std::wstring name(entry.substr(0, equals));
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

}  // namespace

bool Win32Platform::RunCommand(const CommandRequest& request,
                               CommandOutcome* outcome, std::string* error) {
  bool run = DosPlatform::RunCommand(request, outcome, error);
  if (!outcome->shown.empty()) outcome->shown = Narrow(WideHost(outcome->shown));
  return run;
}

void Win32Platform::BeforeLine() {
  FlushOutput();
  if (ControlCNoted()) StopOnControlC();
}

bool Win32Platform::HandOver(const CommandRequest& request,
                             CommandOutcome* outcome, std::string* error) {
  bool handed_over = RunInterpreter(request, outcome, error);
  // A Ctrl-C went to the command and to this program alike: once the
  // command has ended, the run stops.
  if (ControlCNoted()) StopOnControlC();
  return handed_over;
}

std::wstring Win32Platform::Interpreter() {
  std::optional<std::wstring> comspec = EnvironmentValue(L"COMSPEC");
  if (comspec && !comspec->empty()) return *comspec;
  std::wstring system(MAX_PATH, L'\0');
  DWORD size = GetSystemDirectoryW(system.data(), MAX_PATH);
  system.resize(size < MAX_PATH ? size : 0);
  return system + L"\\cmd.exe";
}

std::wstring Win32Platform::CommandEnvironment(const AreaFacts* area,
                                               const std::wstring& directory) {
  // The drives' current directories first, as cmd.exe keeps them; then
  // the area's entries; then the program's own environment without the
  // names given here.
  std::vector<std::wstring> entries;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!drives().Exists(letter)) continue;
    std::wstring entry = std::wstring(L"=") + static_cast<wchar_t>(letter) + L":=";
    if (letter == drives().CurrentDrive()) {
      entries.push_back(entry + directory);
      continue;
    }
    std::optional<std::string> elsewhere =
        drives().AbsoluteHostPath(std::string(1, letter) + ":");
    if (elsewhere) entries.push_back(entry + WidePath(*elsewhere));
  }
  if (area != nullptr) {
    const std::string values[kAreaEntries] = {std::to_string(area->number),
                                              area->name, area->path,
                                              area->list_file};
    for (size_t i = 0; i < kAreaEntries; ++i)
      entries.push_back(Wide(kAreaEntryNames[i]) + L"=" + Wide(values[i]));
  }
  // Left out of the program's own: the names given here, and the area's
  // names for a line of no area too: a command sees only its own area's.
  std::vector<std::wstring> left_out;
  for (const std::wstring& entry : entries) left_out.push_back(EntryName(entry));
  for (const char* name : kAreaEntryNames) left_out.push_back(Wide(name));

  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  for (const std::wstring& entry : own_environment_) {
    if (std::find(left_out.begin(), left_out.end(), EntryName(entry)) != left_out.end())
      continue;
    block += entry;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

bool Win32Platform::RunInterpreter(const CommandRequest& request,
                                   CommandOutcome* outcome,
                                   std::string* error) {
  std::wstring interpreter = Interpreter();
  std::string interpreter_text = Utf8(interpreter);
  CmdCommandLine command =
      BuildCmdCommandLine(interpreter_text, request.line, request.literal_from);
  if (!command.built) return FailLine(command.refusal, error);
  // The interpreter's name is host text, the line the board's.
  std::wstring command_line =
      L"\"" + interpreter + Wide(std::string_view(command.text).substr(1 + interpreter_text.size()));

  // The command starts in the directory the program stands in, named to
  // it, or not at all: cmd.exe given one it cannot take would run the
  // command in the Windows directory.
  std::optional<std::string> here = host_files().WorkingDirectory();
  if (!here)
    return FailLine("not run, the current directory cannot be told (" +
                        LastError().message() + ")",
                    error);
  std::wstring directory = WidePath(*here);
  std::string fault = CmdDirectoryFault(directory);
  if (!fault.empty()) return FailLine("not run, " + fault + ": " + Utf8(directory), error);

  std::wstring environment = CommandEnvironment(request.area, directory);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(interpreter.c_str(), command_line.data(), nullptr,
                      nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), directory.c_str(), &startup, &process)) {
    std::string why = LastError().message();
    // Windows' words for a directory (an invalid handle, or no access)
    // would not say what is wrong.
    DWORD attributes = GetFileAttributesW(interpreter.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      why = "a directory";
    return FailLine("command interpreter cannot be started: " + interpreter_text + " (" +
                        why + ")",
                    error);
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  outcome->started_program = true;
  outcome->exit_status = static_cast<int>(code);
  return true;
}

}  // namespace kestrano
