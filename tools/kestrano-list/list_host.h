// What kestrano-list asks of the host: its arguments and environment, the
// directory it stands in, and the file operations that put a new list in
// place.  Names are code page 437 bytes, relative to the working
// directory; on Linux they are the names' own bytes, on Windows the UTF-16
// names converted ('?' for a character code page 437 cannot hold).
//
// One implementation per system: list_host-posix.cc, list_host-win32.cc.
#ifndef KESTRANO_TOOLS_KESTRANO_LIST_LIST_HOST_H_
#define KESTRANO_TOOLS_KESTRANO_LIST_LIST_HOST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrano-list/list_text.h"

namespace kestrano {

// The program's arguments, argv[1] on.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The value of environment variable `name`; nullopt when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);
// The working directory, as the user writes it, for messages.
std::string ShownWorkingDirectory();

struct DirectoryEntry {
  ListedFile file;  // the name; for a file also its size and date
  // A regular file, or a link that leads to one in the same directory.
  // Everything else is not.
  bool is_file = false;
};

// Every entry of the working directory but "." and "..", read once; names
// starting with '.' are left out.  nullopt, or why it cannot be read.
std::optional<std::string> ReadDirectory(std::vector<DirectoryEntry>& entries);

// The whole of file `name`; nullopt, or why it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name, std::string& bytes);

// How a file operation failed.
struct HostFailure {
  enum Kind { kUnsupported, kOther } kind = kOther;  // kUnsupported: no links here
  std::string reason;  // the host's own words
};
using HostOutcome = std::optional<HostFailure>;  // nullopt: done

// A new file in the working directory under a name of its own that starts
// with '.', holding `bytes` (with the permissions of file `like` when it is
// a file).  From the moment the file exists until Forget(), a signal or a
// console close that ends the program removes it first.
HostOutcome WriteTemporary(std::string_view bytes, const std::optional<std::string>& like,
                           std::string& name);
// A second name for file `existing`, new, of the same kind as those of
// WriteTemporary and removed like them; kUnsupported where the file
// system has no links.
HostOutcome LinkTemporary(const std::string& existing, std::string& name);
// Renames `from` to a new name of that kind, removed like them.
HostOutcome RenameToTemporary(const std::string& from, std::string& name);
// Renames `from` to `to`, replacing a file `to`.
HostOutcome Rename(const std::string& from, const std::string& to);
// Removes file `name`.
HostOutcome Remove(const std::string& name);
// No longer removes `name` at a signal (it was renamed or removed).
void Forget(const std::string& name);
// What a signal that removes a file of the program's says on standard
// error, with the signal's name after it ("... ended by SIGTERM; the old
// list is kept").
void SetSignalMessage(const std::string& text);

// While a PutInPlace lives, a signal waits: the renames that put the list
// in place are done, or undone, as a whole.
class PutInPlace {
 public:
  PutInPlace();
  ~PutInPlace();
  PutInPlace(const PutInPlace&) = delete;
  PutInPlace& operator=(const PutInPlace&) = delete;
};

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_LIST_LIST_HOST_H_
