#include "wine_e2e/wine_run.h"

#include <unistd.h>

#include <stdexcept>

namespace kestrano {
namespace {

std::string Prefix() { return std::string(KESTRANO_WINDOWS_DIR) + "/wineprefix"; }

}  // namespace

WineDrive::WineDrive(char letter)
    : letter_(letter),
      link_(Prefix() + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":") {
  unlink(link_.c_str());
  if (symlink(dir_.path().c_str(), link_.c_str()) != 0)
    throw std::runtime_error("cannot link " + link_);
}

WineDrive::~WineDrive() { unlink(link_.c_str()); }

RunOptions UnderWine(RunOptions options) {
  options.set["WINEPREFIX"] = Prefix();
  options.set["WINEDEBUG"] = "-all";
  options.set["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
  options.unset.push_back("DISPLAY");
  return options;
}

std::string WineBinary() { return KESTRANO_WINE; }

std::string KestranoExe() { return std::string(KESTRANO_WINDOWS_DIR) + "/kestrano.exe"; }

RunResult RunKestranoExe(const std::vector<std::string>& args,
                         const RunOptions& options) {
  std::vector<std::string> all = {KestranoExe()};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(WineBinary(), all, UnderWine(options));
}

}  // namespace kestrano
