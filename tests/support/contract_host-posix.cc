#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "support/contract_host.h"

namespace kestrano {

ContractDrives::ContractDrives() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/kestrano-contract-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  base_ = buffer.data();
  c_ = base_ / "c";
  d_ = base_ / "d";
  std::filesystem::create_directory(c_);
  std::filesystem::create_directory(d_);
  working_directory_ = std::filesystem::current_path();
  // Drive N holds the devices (DeviceDosPath).
  const std::pair<std::string, std::optional<std::string>> entries[] = {
      {"KESTRANO_DRIVES", "C=" + c_.string() + ";D=" + d_.string() + ";N=/dev"},
      {"COMSPEC", std::nullopt}};
  for (const auto& [name, value] : entries) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old)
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

std::string DeviceDosPath() { return "N:\\NULL"; }

bool MakeFifo(const std::filesystem::path& path) {
  return mkfifo(path.c_str(), 0600) == 0;
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::string LineWritingVariables(const std::vector<std::string>& names,
                                 const std::string& file) {
  std::string line = "{";
  for (const std::string& name : names)
    line += " printf '%s\\n' \"${" + name + "-(unset)}\";";
  return line + " } > " + file;
}

std::string LineExitingWith(int status) { return "exit " + std::to_string(status); }

bool HostNamesAreCaseBlind() { return false; }

bool DeleteIsTheProgramsOwn() { return true; }

}  // namespace kestrano
