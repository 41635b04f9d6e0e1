// kestrano-areas: shows the board as kestrano sees it, without running
// anything.  Same words as kestrano, same directory, same configuration:
//
//   kestrano-areas [--json] n1 [n2] | ALL
//
// Exit status: 0 nothing flagged, 1 some area flagged, 2 the board could
// not be read (or kestrano would stop before its first area), or the
// arguments are wrong.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kestrano-areas/board_view.h"
#include "kestrano-areas/json_report.h"
#include "kestrano-areas/text_report.h"
#include "platform/platform.h"
#include "run/command_line.h"
#include "run/exit_status.h"

namespace {

constexpr int kNothingFlagged = kestrano::kExitSuccess;
constexpr int kFlagged = kestrano::kExitAreaFailed;
constexpr int kCannotRead = kestrano::kExitStoppedBeforeFirstArea;

constexpr char kUsage[] =
    "usage: kestrano-areas [--json] n1 [n2] | ALL\n"
    "Shows the file areas that kestrano would visit with the same words, as\n"
    "it reads them from KESTRANO.CFG in the current directory and the board's\n"
    "FAREA.DAT, and flags what would go wrong.  Runs nothing, writes nothing.\n"
    "  --json  the same as JSON\n"
    "Exit status: 0 nothing flagged, 1 an area flagged, 2 the board could not\n"
    "be read or the arguments are wrong.\n";

bool Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  bool options_done = false;
  std::vector<char*> words_argv = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!options_done && std::strcmp(argument, "--") == 0) {
      options_done = true;
    } else if (!options_done && std::strcmp(argument, "--json") == 0) {
      json = true;
    } else if (!options_done && (std::strcmp(argument, "--help") == 0 ||
                                 std::strcmp(argument, "-h") == 0)) {
      std::fputs(kUsage, stdout);
      return kNothingFlagged;
    } else if (!options_done && std::strncmp(argument, "--", 2) == 0) {
      std::fprintf(stderr, "kestrano-areas: unknown option %s\n%s", argument,
                   kUsage);
      return kCannotRead;
    } else {
      words_argv.push_back(argv[i]);
    }
  }
  words_argv.push_back(nullptr);

  // The platform takes the command tail from the words alone, as kestrano's
  // does from all of its arguments.
  std::unique_ptr<kestrano::Platform> platform = kestrano::MakePosixPlatform(
      static_cast<int>(words_argv.size() - 1), words_argv.data());
  std::string text = kestrano::CommandLineText(platform->CommandTail());
  if (text.empty()) {
    std::fputs(kUsage, stderr);
    return kCannotRead;
  }

  kestrano::BoardView view;
  try {
    view = kestrano::ViewBoard(*platform, kestrano::SplitWords(text, 2));
  } catch (const kestrano::BoardError& error) {
    std::fprintf(stderr, "kestrano-areas: %s\n", error.what());
    if (!error.kestrano_message.empty())
      std::fprintf(stderr, "kestrano-areas: kestrano would stop with \"%s\"\n",
                   error.kestrano_message.c_str());
    return kCannotRead;
  }

  if (!Write(json ? kestrano::JsonReport(view) : kestrano::TextReport(view))) {
    std::fprintf(stderr, "kestrano-areas: cannot write the report: %s\n",
                 std::strerror(errno));
    return kCannotRead;
  }
  return view.FlaggedCount() > 0 ? kFlagged : kNothingFlagged;
}
