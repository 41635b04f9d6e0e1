/*
 * Turns the argument list into a ListOptions in one pass, collecting what is not an option as
 * names, then checks that exactly one usable name is left. Errors are not thrown but put in
 * `wrong`, where the first one found stays, so callers must look there before using `list_name`.
 */
#include "kestrano-list/list_options.h"

#include <optional>

#include "base/ascii.h"

namespace kestrano {
namespace {

std::optional<DateFormat> DateFormatNamed(const std::string& name) {
  std::string upper = AsciiUpperCase(name);
  if (upper == "ISO") return DateFormat::kIso;
  if (upper == "MM-DD-YY") return DateFormat::kMonthDayYear;
  if (upper == "DD.MM.YY") return DateFormat::kDayMonthYear;
  return std::nullopt;
}

}  // namespace

ListOptions ParseListOptions(const std::vector<std::string>& arguments) {
  ListOptions options;
  std::vector<std::string> names;
  bool options_done = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as names, as does everything after "--".
    if (options_done || argument.size() < 2 || argument[0] != '-') {
      names.push_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--bare") {
      options.bare = true;
    } else if (argument == "--no-backup") {
      options.keep_backup = false;
    } else if (argument == "--date-format" || argument.rfind("--date-format=", 0) == 0) {
      std::string value;
      // "--date-format" has 13 characters, so a longer argument has its value from position 14,
      // after the '='. An empty value there is refused as unknown.
      if (argument.size() > 13) {
        value = argument.substr(14);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken even if it starts with '-'.
        value = arguments[++i];
      } else {
        if (options.wrong.empty()) options.wrong = "--date-format needs a format";
        continue;
      }
      if (std::optional<DateFormat> format = DateFormatNamed(value)) {
        options.date_format = *format;
      } else if (options.wrong.empty()) {
        options.wrong = "unknown date format \"" + value +
                        "\" (ISO, MM-DD-YY or DD.MM.YY)";
      }
    } else if (options.wrong.empty()) {
      options.wrong = "unknown option " + argument;
    }
  }
  // Help and version need no name.
  if (!options.wrong.empty() || options.help || options.version) return options;
  if (names.empty()) {
    options.wrong = "no list-file name";
  } else if (names.size() > 1) {
    options.wrong = "one list-file name only, not " + std::to_string(names.size());
  } else {
    // "././a" becomes "a" and "./-x" becomes "-x"; "./" leaves nothing and is refused.
    std::string name = names.front();
    while (name.rfind("./", 0) == 0) name.erase(0, 2);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos) {
      options.wrong = "the list file is a name in the current directory, not \"" +
                      names.front() + "\"";
    }
    options.list_name = name;
  }
  return options;
}

}  // namespace kestrano
