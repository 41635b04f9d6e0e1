// The file list a board's callers read: one line per file with its name,
// size, date and description, between a header naming the area and a
// footer with the count and the total size.  Text in code page 437, CR LF
// line ends, at most kListWidth columns a line (a name longer than its
// column takes a line of its own).
#ifndef KESTRANO_TOOLS_KESTRANO_LIST_LIST_TEXT_H_
#define KESTRANO_TOOLS_KESTRANO_LIST_LIST_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrano-list/descriptions.h"

namespace kestrano {

inline constexpr size_t kListWidth = 79;

struct ListDate {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

enum class DateFormat { kIso, kMonthDayYear, kDayMonthYear };

// A file to list: its name as code page 437 bytes, its size, the date of
// its last change (local time).
struct ListedFile {
  std::string name;
  uint64_t size = 0;
  ListDate date;
  std::string key;  // the name with a to z in upper case, set by SortByName
};

struct ListHeader {
  std::optional<std::string> area_number;  // KESTRANO_AREA
  std::optional<std::string> area_name;    // KESTRANO_AREA_NAME
};

// Sorts by name, a to z and A to Z alike; names that differ only in case
// in byte order.  Sets each file's key.
void SortByName(std::vector<ListedFile>& files);

// 1234567 as "1,234,567".
std::string GroupedNumber(uint64_t number);

std::string FormattedDate(const ListDate& date, DateFormat format);

struct ListText {
  std::string text;
  size_t descriptions_without_file = 0;
};

// The list of `files` (sorted by SortByName), each with its description from
// `descriptions` (names matched case-blind; the first description of a
// name counts).  A description keeps its lines when each fits the
// description column; one with a longer line is filled as one paragraph.
ListText MakeList(const std::vector<ListedFile>& files,
                  const std::vector<Description>& descriptions,
                  const ListHeader& header, DateFormat format);

// The names alone, one a line, as DIR /B gives them.
std::string MakeBareList(const std::vector<ListedFile>& files);

}  // namespace kestrano

#endif  // KESTRANO_TOOLS_KESTRANO_LIST_LIST_TEXT_H_
