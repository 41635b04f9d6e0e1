// The drives of the platform contract, over the host's part.
#include "support/contract_host.h"

namespace kestrano {

ContractDrives::ContractDrives() {
  base_ = NewContractDirectory();
  c_ = base_ / "c";
  d_ = base_ / "d";
  std::filesystem::create_directories(c_);
  std::filesystem::create_directory(d_);
  working_directory_ = std::filesystem::current_path();
  for (const auto& [name, value] : ContractEntries(c_, d_)) {
    saved_.emplace_back(name, EnvironmentEntry(name));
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

}  // namespace kestrano
