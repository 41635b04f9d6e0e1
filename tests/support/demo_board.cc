#include "support/demo_board.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kestrano {

bool HaveDemoBoard() {
#ifdef KESTRANO_DEMO_DIR
  return true;
#else
  return false;
#endif
}

bool HaveKestranoAreas() {
#ifdef KESTRANO_AREAS_BINARY
  return true;
#else
  return false;
#endif
}

std::string DemoDirectory() {
#ifdef KESTRANO_DEMO_DIR
  return KESTRANO_DEMO_DIR;
#else
  return "";
#endif
}

void CopyDemoBoard(const TempDir& dir) {
  dir.MakeDirectory("BBS/MWORK");
  std::filesystem::copy_file(DemoDirectory() + "/BBS/MWORK/FAREA.DAT",
                             dir.path() + "/BBS/MWORK/FAREA.DAT");
#ifdef KESTRANO_CMAKE_COMMAND
  RunResult setup = RunProgram(
      KESTRANO_CMAKE_COMMAND,
      {"-DDEMO_DIR=" + dir.path(), "-P",
       std::string(KESTRANO_SOURCE_DIR) + "/demo/setup.cmake"});
  if (setup.status != 0)
    throw std::runtime_error("demo setup failed: " + setup.err);
#endif
}

RunOptions OnBoard(const std::string& drive_c) {
  RunOptions options;
  options.working_directory = drive_c + "/BBS";
  options.set["KESTRANO_DRIVES"] = "C=" + drive_c;
  options.unset = {"COMSPEC"};
#ifdef KESTRANO_LIST_BINARY
  // The demo's first command, kestrano-list, from this build, as the demo's
  // run script finds it.
  std::string programs = std::filesystem::path(KESTRANO_LIST_BINARY).parent_path().string();
  const char* path = std::getenv("PATH");
  options.set["PATH"] = programs + ":" + (path != nullptr ? path : "/usr/bin:/bin");
#endif
  return options;
}

std::string KestranoAreasBinary() {
#ifdef KESTRANO_AREAS_BINARY
  return KESTRANO_AREAS_BINARY;
#else
  return "";
#endif
}

std::string KestranoListBinary() {
#ifdef KESTRANO_LIST_BINARY
  return KESTRANO_LIST_BINARY;
#else
  return "";
#endif
}

std::string MakeFareaBinary() {
#ifdef KESTRANO_MAKE_FAREA_BINARY
  return KESTRANO_MAKE_FAREA_BINARY;
#else
  return "";
#endif
}

RunResult RunKestranoAreas(const std::vector<std::string>& args,
                           const RunOptions& options) {
  return RunProgram(KestranoAreasBinary(), args, options);
}

}  // namespace kestrano
