// The contract's host on Windows: drives C and D in the temporary
// directory, the null device, no FIFO, and command lines for cmd.exe.
#include <windows.h>

#include <stdexcept>

#include "support/contract_host.h"

namespace kestrano {

ContractDrives::ContractDrives() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  base_ = std::filesystem::path(temp) /
          ("kestrano-contract-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount64()));
  c_ = base_ / "c";
  d_ = base_ / "d";
  std::filesystem::create_directories(c_);
  std::filesystem::create_directory(d_);
  working_directory_ = std::filesystem::current_path();
  // The interpreter is the one COMSPEC names, as Windows sets it.
  const std::pair<std::string, std::optional<std::string>> entries[] = {
      {"KESTRANO_DRIVES", "C=" + c_.string() + ";D=" + d_.string()}};
  for (const auto& [name, value] : entries) {
    char old[32768];
    DWORD size = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
    saved_.emplace_back(name, size > 0 && size < sizeof old
                                  ? std::optional<std::string>(old)
                                  : std::nullopt);
    SetEnvironment(name, value);
  }
  std::filesystem::current_path(c_);
}

ContractDrives::~ContractDrives() {
  std::error_code ignored;
  std::filesystem::current_path(working_directory_, ignored);
  for (const auto& [name, value] : saved_) SetEnvironment(name, value);
  std::filesystem::remove_all(base_, ignored);
}

const std::filesystem::path& ContractDrives::Root(char drive) const {
  return drive == 'D' ? d_ : c_;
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

bool DeleteIsTheProgramsOwn() { return false; }

}  // namespace kestrano
