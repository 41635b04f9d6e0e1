#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "support/contract_host.h"

namespace kestrano {

std::filesystem::path NewContractDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/kestrano-contract-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return buffer.data();
}

std::optional<std::string> EnvironmentEntry(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Drive N holds the devices (DeviceDosPath), and the program's own
// interpreter is the one the platform uses.
std::vector<std::pair<std::string, std::optional<std::string>>> ContractEntries(
    const std::filesystem::path& c, const std::filesystem::path& d) {
  return {{"KESTRANO_DRIVES", "C=" + c.string() + ";D=" + d.string() + ";N=/dev"},
          {"COMSPEC", std::nullopt}};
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
