// kestrano-list's command line: a few options, then the list file's name.
#ifndef KESTRANO_TOOLS_KESTRANO_LIST_LIST_OPTIONS_H_
#define KESTRANO_TOOLS_KESTRANO_LIST_LIST_OPTIONS_H_

#include <string>
#include <vector>

#include "kestrano-list/list_text.h"

namespace kestrano {

struct ListOptions {
  bool help = false;
  bool version = false;
  bool bare = false;
  bool keep_backup = true;
  DateFormat date_format = DateFormat::kIso;
  std::string list_name;
  std::string wrong;  // what is wrong with the arguments; empty when nothing
};

// --bare, --no-backup, --date-format FORMAT (or =FORMAT), --help, --version
// and "--", then exactly one name: a file in the working directory, "./"
// in front of it taken away (kestrano writes a name that starts with '-'
// so).
ListOptions ParseListOptions(const std::vector<std::string>& arguments);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_LIST_LIST_OPTIONS_H_
