// kestrano.exe of the Windows build run under wine, on a board that wine
// sees on a drive letter of its own (a link in the prefix's dosdevices/).
#ifndef KESTRANO_TESTS_WINDOWS_WINE_RUN_H_
#define KESTRANO_TESTS_WINDOWS_WINE_RUN_H_

#include <span>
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

// Options that start kestrano.exe in `folder` (a path below the drive's
// root, "" for the root) with the drive standing as C:.
RunOptions OnDrive(const WineDrive& drive, const std::string& folder = "");

// One area per list-file name on `drive`, each in a directory AREAn of the
// root (n from 1), written to MWORK/FAREA.DAT.
void WriteAreaPerListFile(const WineDrive& drive, std::span<const std::string> names);

// `text` as one word for sh.
std::string Quoted(const std::string& text);
// The environment entries of `options` as words for env (each with the
// blank before it).
std::string EnvWords(const RunOptions& options);

// The environment wine needs: the build's prefix, no debug output.
RunOptions UnderWine(RunOptions options = {});

// Runs the Windows build's kestrano.exe under wine.
RunResult RunKestranoExe(const std::vector<std::string>& args,
                         const RunOptions& options = {});

// The wine program and the Windows build's kestrano.exe.
std::string WineBinary();
std::string KestranoExe();
// A program the Windows build makes for its tests (tests/built_for_windows/),
// by its file name: "print_drives.exe" and so on.
std::string TestProgramExe(const std::string& name);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_WINDOWS_WINE_RUN_H_
