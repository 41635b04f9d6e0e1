// What the platform contract tests need of the host that standard C++ does
// not say: two fresh directories made drives C and D before the platform
// starts, a device and a FIFO to refuse, the environment, and command lines
// in the host interpreter's own words.  One implementation per system
// (contract_host-posix.cc and its twins; what they share in
// contract_host.cc).
#ifndef KESTRANO_TESTS_SUPPORT_CONTRACT_HOST_H_
#define KESTRANO_TESTS_SUPPORT_CONTRACT_HOST_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrano {

// Drives C and D, each a fresh empty directory, for a platform made after
// this: the working directory is C's root, and the program's own command
// interpreter is the one the platform uses.  The working directory, the
// environment and the directories are put back or removed at the end.
class ContractDrives {
 public:
  ContractDrives();
  ~ContractDrives();
  ContractDrives(const ContractDrives&) = delete;
  ContractDrives& operator=(const ContractDrives&) = delete;

  // The host directory of drive C or D.
  const std::filesystem::path& Root(char drive) const;

 private:
  std::filesystem::path base_, c_, d_, working_directory_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A DOS path the platform reaches that names a device (the null device).
std::string DeviceDosPath();

// Makes a FIFO at `path`.  False when the system has none.
bool MakeFifo(const std::filesystem::path& path);

// Sets (or, for nullopt, removes) an entry of this process's environment.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// The host's part of ContractDrives: a fresh directory (existing or not
// yet made) to hold the drives' directories, the value of an entry of this
// process's environment, and the entries the drives set (KESTRANO_DRIVES
// for C and D, and what else the host needs).
std::filesystem::path NewContractDirectory();
std::optional<std::string> EnvironmentEntry(const std::string& name);
std::vector<std::pair<std::string, std::optional<std::string>>> ContractEntries(
    const std::filesystem::path& c, const std::filesystem::path& d);

// A command line that writes to `file` in its working directory one line
// per name: the variable's value, or "(unset)".
std::string LineWritingVariables(const std::vector<std::string>& names,
                                 const std::string& file);

// A command line that ends with exit status `status`.
std::string LineExitingWith(int status);

// Whether two names that differ only in case are one file (Windows).
bool HostNamesAreCaseBlind();

// Whether DEL is carried out by the program itself (its own interpreter
// on POSIX, and always on Windows), not by the interpreter.
bool DeleteIsTheProgramsOwn();

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_CONTRACT_HOST_H_
