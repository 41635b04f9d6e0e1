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
  return options;
}

std::string KestranoAreasBinary() {
#ifdef KESTRANO_AREAS_BINARY
  return KESTRANO_AREAS_BINARY;
#else
  return "";
#endif
}

RunResult RunKestranoAreas(const std::vector<std::string>& args,
                           const RunOptions& options) {
  return RunProgram(KestranoAreasBinary(), args, options);
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate =
        directories.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace kestrano
