// The built demo board and the companion tools, for end-to-end tests.
#ifndef KESTRANO_TESTS_SUPPORT_DEMO_BOARD_H_
#define KESTRANO_TESTS_SUPPORT_DEMO_BOARD_H_

#include <string>
#include <vector>

#include "support/temp_board.h"

namespace kestrano {

// Whether the build has the demo board and kestrano-areas (else the tests
// that need them skip).
bool HaveDemoBoard();
bool HaveKestranoAreas();

// The demo directory of the build: drive C of the demo, board in BBS.
std::string DemoDirectory();

// Sets up a fresh demo board in `dir`, which then serves as drive C: the
// built FAREA.DAT, and the rest as the demo's setup makes it (so that a demo
// run in the build directory leaves the tests' board alone).
void CopyDemoBoard(const TempDir& dir);

// The environment and directory for running on a board whose drive C is
// `drive_c`, from its C:\BBS, with the program's own interpreter and this
// build's programs first on PATH.
RunOptions OnBoard(const std::string& drive_c);

// The paths of the built kestrano-areas, kestrano-list and make-farea (""
// when the build has none).
std::string KestranoAreasBinary();
std::string KestranoListBinary();
std::string MakeFareaBinary();

// Runs the built kestrano-areas.
RunResult RunKestranoAreas(const std::vector<std::string>& args,
                           const RunOptions& options = {});

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_DEMO_BOARD_H_
