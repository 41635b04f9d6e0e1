// The directory's description file, FILES.BBS: one file a line, the name,
// blanks, the description; a line that starts with a blank or '|' goes on
// with the description of the line before.
#ifndef KESTRANO_TOOLS_KESTRANO_LIST_DESCRIPTIONS_H_
#define KESTRANO_TOOLS_KESTRANO_LIST_DESCRIPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

inline constexpr char kDescriptionFileName[] = "FILES.BBS";

struct Description {
  std::string name;                // as the file wrote it
  std::vector<std::string> lines;  // the first line's text, then each continuation
};

// The descriptions in the bytes of a description file, in its order.  Line
// ends are CR LF or LF (a CR alone ends a line too); a Ctrl-Z ends the file.
// Tabs count as blanks; blanks at the end of a line are dropped.  An empty
// line ends the description before it, and a continuation with no
// description before it is dropped.  A continuation's text is the line
// without its leading blanks and without a leading '|' (and one blank
// after it).
std::vector<Description> ParseDescriptions(std::string_view bytes);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_LIST_DESCRIPTIONS_H_
