// kestrano-list: makes the file list of the directory it runs in, for a
// board's callers, the way kestrano runs it in every area:
//
//   kestrano-list [--bare] [--date-format FORMAT] [--no-backup] NAME
//
// Exit status: 0 the list was made, 1 it was not (the old list is kept), 2
// the arguments are wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/printable_text.h"
#include "kestrano-list/descriptions.h"
#include "kestrano-list/list_host.h"
#include "kestrano-list/list_options.h"
#include "kestrano-list/list_replacement.h"
#include "kestrano-list/list_text.h"

namespace {

constexpr int kListMade = 0;
constexpr int kListNotMade = 1;
constexpr int kWrongArguments = 2;

constexpr char kUsage[] =
    "usage: kestrano-list [--bare] [--date-format FORMAT] [--no-backup] NAME\n"
    "Writes the file list NAME of the current directory: one line per file\n"
    "with its name, size, date and its description from FILES.BBS, sorted by\n"
    "name, with CR LF line ends, as kestrano's first command (kestrano-list as\n"
    "line 3 of KESTRANO.CFG).  The old list is kept as FILES.BK$.\n"
    "  --bare               names only, one a line, as DIR /B gives them\n"
    "  --date-format FORMAT ISO (2026-12-25, the default), MM-DD-YY or DD.MM.YY\n"
    "  --no-backup          replace the old list without keeping FILES.BK$\n"
    "  --help, --version\n"
    "Exit status: 0 the list was made, 1 it was not (the old list is kept),\n"
    "2 the arguments are wrong.\n";

// The line is put together first and written by its length in one call, so a percent sign in a
// name is never taken for a format.
void Say(const std::string& message) {
  std::string line = "kestrano-list: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The entry of `entries` named `name` as written, else the first that
// differs from it only in case (in byte order), as DOS names are found.
const kestrano::DirectoryEntry* Find(const std::vector<kestrano::DirectoryEntry>& entries,
                                     const std::string& name) {
  // The result points into `entries` and is null when no name matches; it holds only as long as
  // the vector and the entry are left alone.
  const kestrano::DirectoryEntry* found = nullptr;
  for (const kestrano::DirectoryEntry& entry : entries) {
    // An exact match ends the search even when a case-only match was found before it.
    if (entry.file.name == name) return &entry;
    // The smallest name in byte order wins, so the order of the entries does not matter: for
    // "files.bbs", FILES.BBS is taken before Files.bbs, as 'I' (73) is below 'i' (105).
    if (kestrano::SameIgnoringAsciiCase(entry.file.name, name) &&
        (found == nullptr || entry.file.name < found->file.name))
      found = &entry;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrano;
  ListOptions options = ParseListOptions(ProgramArguments(argc, argv));
  // Looked at before help and version, so a command line with a fault in it ends with status 2 and
  // the usage on stderr, whatever else was asked.
  if (!options.wrong.empty()) {
    Say(PrintableText(options.wrong));
    std::fputs(kUsage, stderr);
    return kWrongArguments;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return kListMade;
  }
  if (options.version) {
    std::puts("kestrano-list " KESTRANO_VERSION);
    return kListMade;
  }

  const std::string directory = PrintableText(ShownWorkingDirectory());
  // This form is for messages only; lookups and the replacement use options.list_name itself.
  const std::string list_shown = PrintableText(options.list_name);
  std::vector<DirectoryEntry> entries;
  if (std::optional<std::string> failure = ReadDirectory(entries)) {
    Say(list_shown + " not made: cannot read the directory " + directory + ": " + *failure);
    return kListNotMade;
  }

  ListPlace place;
  place.keep_backup = options.keep_backup;
  // The name as typed stands only when no entry matches; otherwise the directory's spelling takes
  // its place below, so that an existing "Files.lst" is replaced under that name when "FILES.LST"
  // was asked for.
  place.list_name = options.list_name;
  if (const DirectoryEntry* list = Find(entries, options.list_name)) {
    // Refused here, before any file is written, so a directory of that name is left alone.
    if (!list->is_file) {
      Say(list_shown + " not made in " + directory + ": " + PrintableText(list->file.name) +
          " is there and is no file (a directory, a device, or a link that leads out of "
          "the directory)");
      return kListNotMade;
    }
    place.list_name = list->file.name;
    place.list_exists = true;
  }
  place.backup_name = kBackupListName;
  if (const DirectoryEntry* backup = Find(entries, kBackupListName))
    place.backup_name = backup->file.name;
  std::optional<std::string> description_file;
  // An entry of this name that is no file counts as absent, and the list is made without
  // descriptions.
  if (const DirectoryEntry* found = Find(entries, kDescriptionFileName); found && found->is_file)
    description_file = found->file.name;

  std::vector<ListedFile> files;
  files.reserve(entries.size());
  for (DirectoryEntry& entry : entries) {
    // The program's own three names are left out in whatever case they appear, not just the entry
    // Find chose, so the list names neither itself nor its backup.
    if (!entry.is_file || SameIgnoringAsciiCase(entry.file.name, options.list_name) ||
        SameIgnoringAsciiCase(entry.file.name, kBackupListName) ||
        SameIgnoringAsciiCase(entry.file.name, kDescriptionFileName))
      continue;
    // This empties the names in `entries`, so no pointer from Find may be used from here on;
    // `place` and `description_file` hold their own copies.
    files.push_back(std::move(entry.file));
  }
  // Has to come before MakeList, which finds the file of each description by binary search over
  // the keys set here.
  SortByName(files);

  std::string text;
  // Stays 0 for a bare list and when there is no description file, so a count above 0 below means
  // that `description_file` has a value.
  size_t without_file = 0;
  if (options.bare) {
    text = MakeBareList(files);
  } else {
    std::vector<Description> descriptions;
    if (description_file) {
      std::string bytes;
      // A failure here costs only the descriptions: the list is still made, and the exit status
      // can still be 0.
      if (std::optional<std::string> failure = ReadWholeFile(*description_file, bytes)) {
        Say(directory + ": cannot read " + PrintableText(*description_file) + ": " +
            *failure + "; the list has no descriptions");
      } else {
        descriptions = ParseDescriptions(bytes);
      }
    }
    ListHeader header{EnvironmentValue("KESTRANO_AREA"), EnvironmentValue("KESTRANO_AREA_NAME")};
    ListText list = MakeList(files, descriptions, header, options.date_format);
    text = std::move(list.text);
    without_file = list.descriptions_without_file;
  }

  SetSignalMessage(list_shown + " not made in " + directory + ": ended by ");
  // The text is complete by now, so a failure while it was being made would not have touched the
  // old list.
  if (std::optional<std::string> failure = ReplaceList(text, place)) {
    Say(list_shown + " not made in " + directory + ": " + PrintableText(*failure) +
        "; the old list is kept");
    return kListNotMade;
  }
  // Told only once the list is in place; descriptions left over do not change the exit status.
  if (without_file > 0) {
    Say(directory + ": " + std::to_string(without_file) +
        (without_file == 1 ? " description" : " descriptions") + " in " +
        PrintableText(*description_file) + " for " +
        (without_file == 1 ? "a file that is" : "files that are") + " not there, left out");
  }
  return kListMade;
}
