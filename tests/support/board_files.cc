#include "support/board_files.h"

namespace kestrano {

std::string ConfigurationText(const std::string& board_root,
                              const std::string& purge,
                              const std::string& first,
                              const std::string& second) {
  return board_root + "\r\n" + purge + "\r\n" + first + "\r\n" + second + "\r\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace kestrano
