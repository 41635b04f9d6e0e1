// The contract's host on Windows: drives C and D in the temporary
// directory, the null device, no FIFO, and command lines for cmd.exe.
#include <windows.h>

#include <stdexcept>

#include "support/contract_host.h"

namespace kestrano {

std::filesystem::path NewContractDirectory() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::filesystem::path(temp) /
         ("kestrano-contract-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(GetTickCount64()));
}

std::optional<std::string> EnvironmentEntry(const std::string& name) {
  char value[32768];
  DWORD size = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
  if (size == 0 || size >= sizeof value) return std::nullopt;
  return std::string(value, size);
}

// The interpreter is the one COMSPEC names, as Windows sets it.
std::vector<std::pair<std::string, std::optional<std::string>>> ContractEntries(
    const std::filesystem::path& c, const std::filesystem::path& d) {
  return {{"KESTRANO_DRIVES", "C=" + c.string() + ";D=" + d.string()}};
}

// Every directory holds the null device under the name NUL.
std::string DeviceDosPath() { return "C:\\NUL"; }

bool MakeFifo(const std::filesystem::path&) { return false; }

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
}

// cmd.exe leaves an unset %NAME% as it stands, and wine's cmd.exe parses
// IF ... ELSE in a group its own way: a program of the tests prints them.
std::string LineWritingVariables(const std::vector<std::string>& names,
                                 const std::string& file) {
  wchar_t self[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::filesystem::path printer =
      std::filesystem::path(std::wstring(self, size)).parent_path() / "print_variables.exe";
  std::string line = "\"" + printer.string() + "\"";
  for (const std::string& name : names) line += " " + name;
  return line + " >" + file;
}

std::string LineExitingWith(int status) { return "exit " + std::to_string(status); }

bool HostNamesAreCaseBlind() { return true; }

bool DeleteIsTheProgramsOwn() { return true; }

}  // namespace kestrano
