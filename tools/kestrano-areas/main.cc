// kestrano-areas: shows the board as kestrano sees it, without running
// anything.  Same words as kestrano, same directory, same configuration:
//
//   kestrano-areas [--json | --wide] n1 [n2] | ALL
//
// Exit status: 0 no problem (notes alone change nothing), 1 a problem in
// an area or of the whole board, 2 the board could not be read (or
// kestrano would stop before its first area), or the arguments are wrong.  With --json standard output holds one
// JSON object on every one of them.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/printable_text.h"
#include "dos/drive_map.h"
#include "dos/drives.h"
#include "kestrano-areas/board_view.h"
#include "kestrano-areas/json_report.h"
#include "kestrano-areas/report_output.h"
#include "kestrano-areas/text_report.h"
#include "platform/host_files.h"
#include "platform/platform.h"
#include "run/command_line.h"
#include "run/exit_status.h"

namespace {

constexpr int kNothingFlagged = kestrano::kExitSuccess;
constexpr int kFlagged = kestrano::kExitAreaFailed;
constexpr int kCannotRead = kestrano::kExitStoppedBeforeFirstArea;

bool Write(const std::string& text) {
  return kestrano::WriteReport(kestrano::ReportStream::kOutput, text);
}

void WriteError(const std::string& text) {
  kestrano::WriteReport(kestrano::ReportStream::kError, text);
}

constexpr char kUsage[] =
    "usage: kestrano-areas [--json | --wide] n1 [n2] | ALL\n"
    "Shows the file areas that kestrano would visit with the same words, as\n"
    "it reads them from KESTRANO.CFG in the current directory and the board's\n"
    "FAREA.DAT, following the run from area to area, and flags what would go\n"
    "wrong (! problems) and what is worth knowing (- notes).  Runs nothing,\n"
    "writes nothing.\n"
    "  --json     the same as JSON\n"
    "  --wide     the table at its full width, also on a terminal\n"
    "  --version  the version\n"
    "Exit status: 0 no problem (notes only: kestrano-areas ALL && kestrano ALL\n"
    "runs), 1 a problem in an area or of the whole board, 2 the board could\n"
    "not be read or the arguments are wrong.\n";

// The arguments are wrong: the usage on standard error, and with --json
// an object that says so on standard output.
int WrongArguments(bool json, const std::string& what) {
  WriteError("kestrano-areas: " + kestrano::PrintableText(what) + "\n" + kUsage);
  if (json) Write(kestrano::JsonError(what, ""));
  return kCannotRead;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  bool wide = false;
  bool options_done = false;
  std::string wrong;
  std::vector<char*> words_argv = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!options_done && std::strcmp(argument, "--") == 0) {
      options_done = true;
    } else if (!options_done && std::strcmp(argument, "--json") == 0) {
      json = true;
    } else if (!options_done && std::strcmp(argument, "--wide") == 0) {
      wide = true;
    } else if (!options_done && (std::strcmp(argument, "--help") == 0 ||
                                 std::strcmp(argument, "-h") == 0)) {
      Write(kUsage);
      return kNothingFlagged;
    } else if (!options_done && std::strcmp(argument, "--version") == 0) {
      Write("kestrano-areas " KESTRANO_VERSION "\n");
      return kNothingFlagged;
    } else if (!options_done && std::strncmp(argument, "--", 2) == 0) {
      if (wrong.empty()) wrong = std::string("unknown option ") + argument;
    } else {
      words_argv.push_back(argv[i]);
    }
  }
  words_argv.push_back(nullptr);

  if (!wrong.empty()) return WrongArguments(json, wrong);
  if (json && wide)
    return WrongArguments(json, "--json and --wide cannot be used together");

  // The platform takes the command tail from the words alone, as kestrano's
  // does from all of its arguments.
  std::unique_ptr<kestrano::Platform> platform = kestrano::MakePlatform(
      static_cast<int>(words_argv.size() - 1), words_argv.data());
  // What was wrong with the drive map, in the lister's own name.
  for (const std::string& warning : platform->DriveMapWarnings())
    WriteError("kestrano-areas: " + warning + "\n");
  std::unique_ptr<kestrano::HostFiles> host = kestrano::MakeHostFiles();
  std::string text = kestrano::CommandLineText(platform->CommandTail());
  if (text.empty()) return WrongArguments(json, "no area words");

  kestrano::BoardView view;
  try {
    // The run's drives as the run would find them at its start; the lister
    // follows them on its own copy.
    view = kestrano::ViewBoard(
        *platform,
        kestrano::Drives::AtStart(*host, kestrano::SystemDriveMap().c_str(), nullptr),
                               kestrano::SplitWords(text, 2));
  } catch (const kestrano::BoardError& error) {
    // The reason may hold board texts: bytes a terminal acts on are shown
    // as \xNN.
    WriteError("kestrano-areas: " + kestrano::PrintableText(error.what()) + "\n");
    if (!error.kestrano_message.empty())
      WriteError("kestrano-areas: kestrano would stop with \"" +
                 error.kestrano_message + "\"\n");
    if (json) Write(kestrano::JsonError(error.what(), error.kestrano_message));
    return kCannotRead;
  }

  // On a terminal the table fits its width, unless --wide asks otherwise.
  size_t width = 0;
  if (!json && !wide && platform->OutputIsTerminal())
    if (std::optional<kestrano::ScreenSize> size = platform->TerminalSize())
      width = kestrano::UsableColumns(size->columns);
  if (!Write(json ? kestrano::JsonReport(view)
                  : kestrano::TextReport(view, width))) {
    WriteError(std::string("kestrano-areas: cannot write the report: ") +
               std::strerror(errno) + "\n");
    return kCannotRead;
  }
  return view.AnyProblemAtAll() ? kFlagged : kNothingFlagged;
}
