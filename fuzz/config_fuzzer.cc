// The configuration file: ReadTextLine over any bytes, compared with a
// plain model of the line rules, and ReadConfiguration over the same file,
// also with reads that fail part way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "run/configuration.h"
#include "run/text.h"
#include "run/text_line_reader.h"
#include "support/fake_file.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

// The line rules, one byte at a time: the end of the file is its physical
// end or the first Ctrl-Z; a CR ends the line unless the text so far ends
// in an LF, and takes one LF after it along; NULs are dropped; a line of
// more than kTextLimit bytes fails.  Returns the lines read before the
// first failure.
std::vector<std::string> ModelLines(const std::string& bytes) {
  size_t end = bytes.find('\x1a');
  if (end == std::string::npos) end = bytes.size();
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < end) {
    std::string line;
    bool ended = false;
    while (at < end) {
      char byte = bytes[at++];
      if (byte == '\r' && !(!line.empty() && line.back() == '\n')) {
        if (at < end && bytes[at] == '\n') ++at;
        ended = true;
        break;
      }
      if (byte == '\0') continue;
      if (line.size() == kTextLimit) return lines;  // too long
      line.push_back(byte);
    }
    lines.push_back(line);
    (void)ended;
  }
  return lines;
}

// Reads lines until the first failure, which must be a Failure.
std::vector<std::string> ReadLines(ReadOnlyFile& file, size_t most) {
  TextLineReader reader(file);
  std::vector<std::string> lines;
  try {
    while (lines.size() < most) lines.push_back(reader.ReadTextLine());
  } catch (const Failure&) {
  }
  return lines;
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  FakeFile file;
  file.bytes.assign(reinterpret_cast<const char*>(data), size);

  // Every line, as the model reads it.
  std::vector<std::string> expected = ModelLines(file.bytes);
  {
    FakeReadOnlyFile reader_file(file);
    std::vector<std::string> lines = ReadLines(reader_file, size + 2);
    Check(lines == expected, "ReadTextLine differs from the line rules");
    for (const std::string& line : lines)
      Check(line.size() <= kTextLimit, "line over the text limit");
  }

  // The configuration: the first four lines, or a Failure.
  // KESTRANO.CFG in the directory the run starts in, found there through
  // the current drive as the program finds it.
  MemoryHostFiles host;
  host.AddFile("/c/BBS/KESTRANO.CFG", file);
  host.cwd = "/c/BBS";
  MemoryPlatform platform(std::move(host), "C=/c");
  try {
    Configuration configuration = ReadConfiguration(platform);
    Check(expected.size() >= 4, "configuration read from fewer than 4 lines");
    Check(configuration.board_root == expected[0] &&
              configuration.purge_backups == expected[1] &&
              configuration.first_command == expected[2] &&
              configuration.second_command == expected[3],
          "configuration settings differ from the first four lines");
    bool purge = expected[1] == "Y" || expected[1] == "y";
    Check(PurgeIsOn(configuration) == purge, "purge switch");
  } catch (const Failure&) {
    Check(expected.size() < 4, "configuration failed with four good lines");
  }

  // Reads that fail from some offset on: the lines read before are still
  // the model's, and the failure is a Failure.
  if (size > 0) {
    FakeFile failing = file;
    failing.fail_reads_from = InputHash(data, size) % (size + 1);
    FakeReadOnlyFile reader_file(failing);
    std::vector<std::string> lines = ReadLines(reader_file, size + 2);
    Check(lines.size() <= expected.size(), "more lines than the file holds");
    for (size_t i = 0; i < lines.size(); ++i)
      Check(lines[i] == expected[i], "line differs after a read error");
    platform.host().AddFile("/c/BBS/KESTRANO.CFG", failing);
    try {
      ReadConfiguration(platform);
    } catch (const Failure&) {
    }
  }
  return 0;
}
