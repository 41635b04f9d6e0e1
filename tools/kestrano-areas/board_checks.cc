#include "kestrano-areas/board_checks.h"

#include <memory>
#include <optional>

#include "base/ascii.h"
#include "base/failure.h"
#include "dos/dos_line.h"
#include "dos/drive_map.h"
#include "dos/host_path.h"
#include "host/common/sh_command.h"
#include "kestrano-areas/host_checks.h"
#include "platform/platform.h"
#include "run/area_database.h"
#include "run/command_handover.h"
#include "run/text.h"
#include "run/text_line_reader.h"

namespace kestrano {
namespace {

// The file's first bytes, up to its end or a Ctrl-Z (what the reader sees).
std::string ReadStart(ReadOnlyFile& file, size_t limit) {
  std::string bytes(limit, '\0');
  size_t have = 0;
  while (have < limit) {
    std::optional<size_t> got = file.ReadAt(have, bytes.data() + have, limit - have);
    if (!got || *got == 0) break;
    have += *got;
  }
  bytes.resize(have);
  size_t ctrl_z = bytes.find('\x1a');
  if (ctrl_z != std::string::npos) bytes.resize(ctrl_z);
  return bytes;
}

// An LF with no CR before it: a Unix line end.
bool HasUnixLineEnd(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return true;
  return false;
}

std::string Convert() {
  return "give it DOS line ends (CR LF), " + LineEndAdvice();
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         AsciiUpperCase(text.substr(text.size() - end.size())) == end;
}

// Whether `name` is found on `path` as a shell would find it: true or
// false, or nullopt when that cannot be told here (an empty or relative
// entry, which is looked up from the directory the command runs in).
std::optional<bool> FoundOnPath(const std::string& name, const std::string& path) {
  bool unknown = false;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    std::string directory = path.substr(start, end - start);
    if (directory.empty() || directory[0] != '/') {
      unknown = true;
    } else if (PathIsRunnable(directory + "/" + name)) {
      return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (unknown) return std::nullopt;
  return false;
}

void CheckCommand(std::vector<AreaFlag>& flags, const std::string& command,
                  int line, const char* which,
                  const std::optional<std::string>& path) {
  // Lines for cmd.exe are not foreseen here.
  if (!CommandsGoToTheShell()) return;
  std::string prefix = std::string(which) + "-command-";
  std::string where = "line " + std::to_string(line) + " of KESTRANO.CFG";
  size_t begin = 0;
  while (begin < command.size() && IsBlank(command[begin])) ++begin;
  // An empty command is no command: nothing to check.
  if (begin == command.size()) return;
  // Lines kestrano carries out itself (CD, a drive change, DEL) need no
  // program.
  std::string line_text = command + " X";
  if (ParseLine(line_text, command.size() + 1).action != LineAction::kCommand)
    return;
  size_t end = begin;
  while (end < command.size() && !IsBlank(command[end])) ++end;
  std::string word = command.substr(begin, end - begin);

  if (word.find('\\') != std::string::npos ||
      EndsWithIgnoringCase(word, ".EXE") || EndsWithIgnoringCase(word, ".COM") ||
      EndsWithIgnoringCase(word, ".BAT")) {
    flags.push_back(
        {prefix + "dos",
         "the " + std::string(which) + " command (" + where + ") starts \"" +
             word + "\", a DOS program: lines 3 and 4 of KESTRANO.CFG must"
             " be Linux commands (for example ls -1 > for a list of the"
             " area's files)"});
    return;
  }
  // Only a plain word names a program the way it is written; what the
  // shell makes of quotes, variables and the like is not foreseen here.
  for (char c : word)
    if (!IsShellPlain(c)) return;
  if (IsShellBuiltinOrKeyword(word)) return;
  std::optional<bool> found;
  if (word.find('/') != std::string::npos) {
    // A relative path depends on the area's directory.
    if (word[0] != '/') return;
    found = PathIsRunnable(word);
  } else {
    std::string search = path.value_or("");
    if (search.empty()) {
      // The shell searches its own default then.
      search = ShellDefaultPath();
    }
    found = FoundOnPath(word, search);
  }
  if (!found || *found) return;
  flags.push_back(
      {prefix + "not-found",
       "the " + std::string(which) + " command (" + where + ") runs \"" + word +
           "\", which is no shell builtin and is not found on PATH: every"
           " area would fail it; lines 3 and 4 of KESTRANO.CFG must be Linux"
           " commands"});
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsPosixShell(const std::string& name) {
  for (const char* shell : {"sh", "bash", "dash", "zsh", "ksh"})
    if (name == shell) return true;
  return false;
}

}  // namespace

std::string ConfigurationFault(Platform& platform, const std::string& reader_says) {
  std::string error;
  std::unique_ptr<ReadOnlyFile> file =
      platform.OpenForReading(kConfigurationFileName, &error);
  if (!file)
    return std::string(kConfigurationFileName) + " cannot be opened in the"
           " current directory (" + error + "): run kestrano-areas, like"
           " kestrano, in the directory that holds it";
  std::string bytes = ReadStart(*file, 64 * 1024);
  int lines = 0;
  bool ended = false;  // rather than a read error or a line too long
  {
    TextLineReader reader(*file);
    try {
      for (; lines < 4; ++lines) reader.ReadTextLine();
    } catch (const FileEnded&) {
      ended = true;
    } catch (const Failure&) {
    }
  }
  if (!ended)
    return reader_says;
  if (lines < 4 && HasUnixLineEnd(bytes))
    return std::string(kConfigurationFileName) + kHasUnixLineEnds +
           ": kestrano reads a line up to a CR, so"
           " the file reads as " + std::to_string(lines) +
           (lines == 1 ? " line" : " lines") + " of the four it needs; " +
           Convert();
  if (lines < 4)
    return std::string(kConfigurationFileName) + " ends after " +
           std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           ", before its fourth (board root, purge switch, first and second"
           " command, each ended by CR LF)";
  return reader_says;
}

std::vector<AreaFlag> CheckDriveMap(const std::string& map) {
  std::vector<std::string> warnings;
  ParseDriveMap(map.c_str(), &warnings);
  std::vector<AreaFlag> flags;
  for (const std::string& warning : warnings) {
    // An entry's own line; the line on a map with no usable entry adds
    // nothing to them.
    if (warning.find("\" ignored: ") == std::string::npos) continue;
    char letter = 'C';
    size_t quote = warning.find('"');
    if (quote != std::string::npos && IsAsciiLetter(warning[quote + 1]))
      letter = AsciiUpper(warning[quote + 1]);
    flags.push_back({"drive-map-entry-ignored",
                     warning + "; kestrano reports it and goes on without"
                     " it; write it as LETTER=DIRECTORY, for example " +
                         DriveMapExample(letter)});
  }
  return flags;
}

std::vector<AreaFlag> CheckLineEnds(const Configuration& configuration) {
  std::string lines;
  int count = 0;
  const std::string* settings[] = {
      &configuration.board_root, &configuration.purge_backups,
      &configuration.first_command, &configuration.second_command};
  for (int i = 0; i < 4; ++i) {
    if (settings[i]->find('\n') == std::string::npos) continue;
    lines += (count == 0 ? "" : ", ") + std::to_string(i + 1);
    ++count;
  }
  if (count == 0) return {};
  return {{"config-unix-line-ends",
           std::string(kConfigurationFileName) + kHasUnixLineEnds +
               ": kestrano ends a line only at a CR,"
               " so " + (count == 1 ? "line " : "lines ") + lines +
               (count == 1 ? " holds" : " hold") +
               " an LF byte of the next line and runs it as part of the"
               " setting; " + Convert()}};
}

std::vector<AreaFlag> CheckPurgeLine(const Configuration& configuration) {
  const std::string& line = configuration.purge_backups;
  if (PurgeIsOn(configuration)) return {};
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  // Empty, or a no: the purge is meant to be off.
  if (first == line.size() || AsciiUpper(line[first]) == 'N') return {};
  return {{"purge-line-unclear",
           "line 2 of KESTRANO.CFG is \"" + line +
               "\": kestrano turns the purge on only for a line that is"
               " exactly Y (either case, nothing before or after it), so it"
               " deletes no FILES.BK$; write Y to delete them, or N to keep"
               " them"}};
}

std::vector<AreaFlag> CheckCommands(const Configuration& configuration,
                                    const std::optional<std::string>& path) {
  std::vector<AreaFlag> flags;
  CheckCommand(flags, configuration.first_command, 3, "first", path);
  CheckCommand(flags, configuration.second_command, 4, "second", path);
  return flags;
}

std::vector<AreaFlag> CheckComspec(const std::string& comspec) {
  std::string unset = "; " + ComspecAdvice();
  if (comspec.empty()) {
    // Where the run starts the system's interpreter instead, nothing is
    // lost.
    if (DefaultInterpreter()) return {};
    return {{"comspec-missing",
             std::string("COMSPEC is set but empty: no command could be"
                         " started") + unset}};
  }
  // What the run refuses to start at all (on Windows: a name with a
  // quote, the usual "C:\...\cmd.exe" written with its quotes).
  if (std::optional<std::string> refusal = HandOverRefusal(comspec, "X Y", 2))
    return {{"comspec-refused",
             "kestrano would refuse every line for COMSPEC (" + *refusal +
                 "); write COMSPEC without quotes, even when its path holds"
                 " blanks" + unset}};
  if (!IsAbsoluteHostPath(comspec))
    return {{"comspec-not-absolute",
             std::string("COMSPEC is not an absolute path: kestrano would"
                         " start it from each area's directory") + unset}};
  if (!PathExists(comspec))
    return {{"comspec-missing",
             std::string("COMSPEC names no file: no command could be"
                         " started") + unset}};
  if (std::optional<std::string> why = WhyNoInterpreter(comspec))
    return {{"comspec-not-runnable",
             "COMSPEC names " + *why + unset}};
  std::string name = BaseName(comspec);
  if (!IsPosixShell(name)) {
    if (std::optional<std::string> real = RealPath(comspec))
      name = BaseName(*real);
  }
  if (IsPosixShell(name))
    return {{"comspec-posix-shell",
             "COMSPEC names a POSIX shell (" + name +
                 "), which takes /C for the name of a script to read (\"" +
                 name + ": 0: cannot open /C\"), so no command would run" +
                 unset}};
  return {};
}

std::vector<AreaFlag> CheckDatabaseLength(uint64_t bytes) {
  uint64_t rest = bytes % kAreaRecordSize;
  if (rest == 0) return {};
  uint64_t whole = bytes / kAreaRecordSize;
  return {{"database-partial-record",
           "FAREA.DAT is " + std::to_string(bytes) + " bytes: " +
               std::to_string(whole) + " whole records and " +
               std::to_string(rest) + (rest == 1 ? " byte" : " bytes") +
               " of a partial one; ALL stops at area " + std::to_string(whole) +
               ", and area " + std::to_string(whole + 1) +
               " reads as those bytes followed by zeros; check that the board"
               " wrote the file whole (copy it again from the DOS machine)",
           true}};
}

}  // namespace kestrano
