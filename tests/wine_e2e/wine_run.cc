/*
 * Runs Windows programs under wine from Linux tests, all in one wine prefix. A drive is a symlink
 * in that prefix to a temporary directory, so files written there from Linux are what the program
 * sees. Options pass through UnderWine last, which points the run at the prefix holding those
 * links.
 */
#include "wine_e2e/wine_run.h"

#include <unistd.h>

#include <stdexcept>

#include "support/board.h"

namespace kestrano {
namespace {

std::string Prefix() { return std::string(KESTRANO_WINDOWS_DIR) + "/wineprefix"; }

}  // namespace

// Wine looks drives up by lower-case letter, so 'T' becomes the link "t:"; the letter must be A to
// Z.
WineDrive::WineDrive(char letter)
    : letter_(letter),
      link_(Prefix() + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":") {
  // A link left by a run that died would make symlink fail with EEXIST.
  unlink(link_.c_str());
  if (symlink(dir_.path().c_str(), link_.c_str()) != 0)
    throw std::runtime_error("cannot link " + link_);
}

WineDrive::~WineDrive() { unlink(link_.c_str()); }

// Closes the quotes around each single quote: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Every word brings its own leading blank, so the result can directly follow "env".
std::string EnvWords(const RunOptions& options) {
  std::string words;
  for (const std::string& name : options.unset) words += " -u " + name;
  for (const auto& [name, value] : options.set) words += " " + Quoted(name + "=" + value);
  return words;
}

RunOptions OnDrive(const WineDrive& drive, const std::string& folder) {
  RunOptions options;
  options.working_directory = drive.dir().path() + (folder.empty() ? "" : "/" + folder);
  options.set["KESTRANO_DRIVES"] = "C=" + drive.Root();
  return options;
}

void WriteAreaPerListFile(const WineDrive& drive, std::span<const std::string> names) {
  std::vector<AreaSpec> areas;
  for (size_t i = 0; i < names.size(); ++i) {
    // Areas count from 1: names[0] goes with AREA1.
    std::string directory = "AREA" + std::to_string(i + 1);
    drive.dir().MakeDirectory(directory);
    areas.push_back({"Area", "C:\\" + directory, names[i]});
  }
  drive.dir().Write("MWORK/FAREA.DAT", MakeDatabase(areas));
}

RunOptions UnderWine(RunOptions options) {
  // Assignment here overrides a caller's own value.
  options.set["WINEPREFIX"] = Prefix();
  options.set["WINEDEBUG"] = "-all";
  options.set["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
  options.unset.push_back("DISPLAY");
  return options;
}

std::string WineBinary() { return KESTRANO_WINE; }

std::string KestranoExe() { return std::string(KESTRANO_WINDOWS_DIR) + "/kestrano.exe"; }

std::string TestProgramExe(const std::string& name) {
  return std::string(KESTRANO_WINDOWS_DIR) + "/tests/built_for_windows/" + name;
}

RunResult RunKestranoExe(const std::vector<std::string>& args,
                         const RunOptions& options) {
  std::vector<std::string> all = {KestranoExe()};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(WineBinary(), all, UnderWine(options));
}

}  // namespace kestrano
