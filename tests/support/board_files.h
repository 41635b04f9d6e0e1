// What a board on disk holds and what the program says about it: the text
// of a configuration file, the messages for a board that cannot be read,
// and the searches the tests make in what a program wrote.
#ifndef KESTRANO_TESTS_SUPPORT_BOARD_FILES_H_
#define KESTRANO_TESTS_SUPPORT_BOARD_FILES_H_

#include <string>

namespace kestrano {

inline constexpr char kNoConfig[] =
    "File Not Found - KESTRANO.CFG\r\n"
    "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!\r\n";
inline constexpr char kNoDatabase[] = "File Not Found - FAREA.DAT\r\n";
inline constexpr char kNonNumeric[] =
    "ERROR - Non Numeric Value entered on command line!\r\n";

// The four lines of KESTRANO.CFG, each ended by CR LF.
std::string ConfigurationText(const std::string& board_root,
                              const std::string& purge,
                              const std::string& first,
                              const std::string& second);

bool EndsWith(const std::string& text, const std::string& end);
// How many times `part` stands in `text`, one after the other (none
// overlapping).
size_t CountOf(const std::string& text, const std::string& part);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_BOARD_FILES_H_
