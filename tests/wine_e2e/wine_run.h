// kestrano.exe of the Windows build run under wine, on a board that wine
// sees on a drive letter of its own (a link in the prefix's dosdevices/).
#ifndef KESTRANO_TESTS_WINDOWS_WINE_RUN_H_
#define KESTRANO_TESTS_WINDOWS_WINE_RUN_H_

#include <string>
#include <vector>

#include "support/temp_board.h"

namespace kestrano {

// A temporary directory that wine shows as drive `letter`.
class WineDrive {
 public:
  explicit WineDrive(char letter);
  ~WineDrive();
  WineDrive(const WineDrive&) = delete;
  WineDrive& operator=(const WineDrive&) = delete;

  const TempDir& dir() const { return dir_; }
  char letter() const { return letter_; }
  // "K:\" and so on.
  std::string Root() const { return std::string(1, letter_) + ":\\"; }

 private:
  TempDir dir_;
  char letter_;
  std::string link_;
};

// The environment wine needs: the build's prefix, no debug output.
RunOptions UnderWine(RunOptions options = {});

// Runs the Windows build's kestrano.exe under wine.
RunResult RunKestranoExe(const std::vector<std::string>& args,
                         const RunOptions& options = {});

// The wine program and the Windows build's kestrano.exe.
std::string WineBinary();
std::string KestranoExe();

}  // namespace kestrano

#endif  // KESTRANO_TESTS_WINDOWS_WINE_RUN_H_
