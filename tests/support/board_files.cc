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

size_t CountOf(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;  // an empty part stands nowhere in particular
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

}  // namespace kestrano
