#include "kestrano-areas/host_checks.h"

#include <windows.h>

#include <cstdint>

#include "base/ascii.h"
#include "host/common/cmd_command.h"
#include "host/common/wide_text.h"
#include "platform/host_files.h"

namespace kestrano {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const char* end) {
  std::string tail(end);
  return text.size() >= tail.size() &&
         AsciiUpperCase(text.substr(text.size() - tail.size())) == tail;
}

// The first `size` bytes of the file `path`, fewer at its end; nullopt when
// it cannot be read.
std::optional<std::string> ReadStart(const std::string& path, size_t offset,
                                     size_t size) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes(size, '\0');
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  DWORD got = 0;
  bool read = ReadFile(file, bytes.data(), static_cast<DWORD>(size), &got, &at);
  CloseHandle(file);
  if (!read && GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

// Whether the file is a Windows program: an MZ header whose offset at 0x3C
// leads to the "PE\0\0" of a portable executable.  A DOS program (a
// COMMAND.COM, an MZ .EXE of its own) has none, and 64-bit Windows cannot
// start it.
bool IsWindowsProgram(const std::string& path) {
  std::optional<std::string> header = ReadStart(path, 0, 64);
  if (!header || header->size() < 64 || header->compare(0, 2, "MZ") != 0)
    return false;
  uint32_t offset = 0;
  for (int i = 3; i >= 0; --i)
    offset = offset << 8 | static_cast<unsigned char>((*header)[0x3c + i]);
  std::optional<std::string> signature = ReadStart(path, offset, 4);
  return signature && *signature == std::string("PE\0\0", 4);
}

}  // namespace

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PathIsRunnable(const std::string& path) {
  // Windows runs any file it can open; whether it is a program is told by
  // its name, not by a permission.
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathIsDirectory(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> RealPath(const std::string& path) {
  return MakeHostFiles()->Canonical(path);
}

bool CommandsGoToTheShell() { return false; }

std::string ShellDefaultPath() { return ""; }

std::optional<std::string> WhyNoInterpreter(const std::string& path) {
  const char* none = ": no command could be started";
  if (PathIsDirectory(path))
    return std::string("a directory, not a program") + none;
  if (EndsWithIgnoringCase(path, ".BAT") || EndsWithIgnoringCase(path, ".CMD"))
    return std::string(
        "a batch file, which is no program: wine starts none, and Windows"
        " starts one only through a cmd.exe of its own, which reads each"
        " line a second time, so that a list-file name such as R&D.LST runs"
        " D.LST as a command");
  if (!ReadStart(path, 0, 1))
    return std::string("a file that cannot be read") + none;
  if (!IsWindowsProgram(path))
    return std::string(
               "no Windows program (a DOS program such as a 16-bit"
               " COMMAND.COM, or no program at all), which 64-bit Windows"
               " cannot start") + none;
  return std::nullopt;
}

std::optional<std::string> DefaultInterpreter() {
  std::wstring system(MAX_PATH, L'\0');
  DWORD size = GetSystemDirectoryW(system.data(), MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return std::nullopt;
  system.resize(size);
  return Utf8(system + L"\\cmd.exe");
}

std::string InterpreterCall() { return "\"COMSPEC\" /D /V:OFF /S /C \"line\""; }

std::optional<std::string> HandOverRefusal(const std::optional<std::string>& comspec,
                                           const std::string& line,
                                           size_t literal_from) {
  // Of the interpreter, only a quote in its name refuses a line; the
  // system's cmd.exe, started when COMSPEC is unset or empty, has none, so
  // its directory need not be asked for every line.
  std::string interpreter =
      comspec && !comspec->empty() ? *comspec : std::string("cmd.exe");
  CmdCommandLine command = BuildCmdCommandLine(interpreter, line, literal_from);
  if (command.built) return std::nullopt;
  return command.refusal;
}

std::string ComspecAdvice() {
  return "set COMSPEC to the system's cmd.exe (in cmd: set"
         " COMSPEC=%SystemRoot%\\System32\\cmd.exe; in PowerShell:"
         " $env:COMSPEC = \"$env:SystemRoot\\System32\\cmd.exe\"), or to a"
         " Windows program (.exe) that takes /C and a command line; a batch"
         " file is called from line 3 or 4 of KESTRANO.CFG instead";
}

std::string LineEndAdvice() {
  // Latin-1 reads and writes every byte as it stands, so the board's code
  // page 437 bytes are kept.
  return "for example in PowerShell, in the board's root, with: $e ="
         " [Text.Encoding]::GetEncoding(28591); $f = \"$PWD\\KESTRANO.CFG\";"
         " [IO.File]::WriteAllText($f, ([IO.File]::ReadAllText($f, $e) -replace"
         " \"\\r?\\n\", \"`r`n\"), $e)";
}

std::string DriveMapExample(char letter) {
  return std::string(1, letter) + "=D:\\DOSBOX\\" + letter;
}

}  // namespace kestrano
