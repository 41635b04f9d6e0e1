// A line that cannot be carried out: `text` says why, and the run reports
// it once, with the area it belongs to.
#ifndef KESTRANO_DOS_LINE_FAILURE_H_
#define KESTRANO_DOS_LINE_FAILURE_H_

#include <string>

namespace kestrano {

inline bool FailLine(const std::string& text, std::string* error) {
  *error = text;
  return false;
}

}  // namespace kestrano

#endif  // KESTRANO_DOS_LINE_FAILURE_H_
