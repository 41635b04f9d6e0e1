// Putting a new list in place without ever leaving half of one: the list
// is written whole to a file of its own in the same directory and renamed
// over the old one, which becomes the backup list FILES.BK$ (replacing an
// older one).  A failure at any step undoes the steps before it.
#ifndef KESTRANO_TOOLS_KESTRANO_LIST_LIST_REPLACEMENT_H_
#define KESTRANO_TOOLS_KESTRANO_LIST_LIST_REPLACEMENT_H_

#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

inline constexpr char kBackupListName[] = "FILES.BK$";

struct ListPlace {
  std::string list_name;    // the list file, as the directory spells it
  bool list_exists = false;  // as a file
  std::string backup_name;  // FILES.BK$, as the directory spells it
  bool keep_backup = true;
};

// Puts `bytes` in place as the list; nullopt, or what failed and why.  On
// failure the old list is where it was and no file of the program's is
// left behind.
std::optional<std::string> ReplaceList(std::string_view bytes, const ListPlace& place);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_LIST_LIST_REPLACEMENT_H_
