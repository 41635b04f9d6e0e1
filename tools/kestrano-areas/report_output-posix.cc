#include "kestrano-areas/report_output.h"

#include <cstdio>

namespace kestrano {

bool WriteReport(ReportStream stream, const std::string& utf8) {
  std::FILE* file = stream == ReportStream::kOutput ? stdout : stderr;
  return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() &&
         std::fflush(file) == 0;
}

size_t UsableColumns(int columns) {
  return columns > 0 ? static_cast<size_t>(columns) : 0;
}

}  // namespace kestrano
