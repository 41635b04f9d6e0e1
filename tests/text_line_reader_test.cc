// Text lines read DOS-style: CR ends a line (with its LF), LF is text, a CR
// right after an LF is text, NUL is dropped, Ctrl-Z ends the file, and a
// line holds at most 32,767 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "platform/platform.h"
#include "run/text_line_reader.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

using Lines = std::vector<std::string>;

// LINES.TXT holding `contents`, opened as the program opens a file (the
// file opened keeps its bytes, and outlives the platform).
std::unique_ptr<ReadOnlyFile> OpenLines(const FakeFile& contents) {
  MemoryPlatform platform;
  platform.File("LINES.TXT") = contents;
  std::string error;
  std::unique_ptr<ReadOnlyFile> file = platform.OpenForReading("LINES.TXT", &error);
  EXPECT_NE(file, nullptr) << error;
  return file;
}

// Every line the reader gives before the file has ended.  The reader must
// then go on failing.
Lines ReadAllLines(const std::string& contents) {
  std::unique_ptr<ReadOnlyFile> file = OpenLines(contents);
  TextLineReader reader(*file);
  Lines lines;
  for (;;) {
    try {
      lines.push_back(reader.ReadTextLine());
    } catch (const Failure&) {
      break;
    }
    if (lines.size() > 100) break;
  }
  EXPECT_THROW(reader.ReadTextLine(), Failure) << "the file ended before";
  return lines;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

TEST(TextLineReaderTest, LineEnds) {
  struct Case {
    std::string contents;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"ab\r\ncd\r\n", {"ab", "cd"}},
      {"ab\r\ncd", {"ab", "cd"}},  // the physical end ends the last line
      {"ab\rcd\r", {"ab", "cd"}},  // CR alone
      {"ab\r", {"ab"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"\r\r", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      // LF never ends a line.
      {"ab\ncd\r\n", {"ab\ncd"}},
      {"a\nb\nc\n", {"a\nb\nc\n"}},
      {"\n", {"\n"}},
      {"\n\r\n", {"\n\r\n"}},
      // A CR right after an LF of the line is text; the next CR ends it.
      {"ab\n\rcd\r\nX", {"ab\n\rcd", "X"}},
      {"a\n\r\rb", {"a\n\r", "b"}},
      {"\n\r", {"\n\r"}},
      {"a\n\r\n\rb\r\n", {"a\n\r\n\rb"}},
      // The byte after an ending CR is put back as the first of the next
      // line, whatever it is.
      {"a\rb\n\rc\r\n", {"a", "b\n\rc"}},
      {"a\r\n\nb\r", {"a", "\nb"}},
      {Bytes({'a', 13, 0, 10, 'b', 13, 10}), {"a", "\nb"}},
      // NUL is dropped and the bytes around it close up.
      {Bytes({'a', 0, 'b', 13, 10}), {"ab"}},
      {Bytes({0}), {""}},
      {Bytes({0, 0, 13, 10, 0}), {"", ""}},
      {Bytes({'a', 10, 0, 13, 'b', 13, 10}), {"a\n\rb"}},
      // Ctrl-Z ends the file, wherever it stands.
      {"\x1a", {}},
      {"\x1a"
       "ab\r\n",
       {}},
      {"ab\x1a"
       "cd\r\nef\r\n",
       {"ab"}},
      {"ab\r\n\x1a"
       "cd\r\n",
       {"ab"}},
      {"ab\r\x1a\n", {"ab"}},
      {"ab\n\x1a\r", {"ab\n"}},
      // Every other byte is text, unchanged.
      {" \t a b \t \r\n", {" \t a b \t "}},
      {Bytes({0xe4, 0xff, 0x7f, 1, 9, 27, 25, 27}),
       {Bytes({0xe4, 0xff, 0x7f, 1, 9, 27, 25, 27})}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadAllLines(c.contents), c.lines)
        << "contents \"" << testing::PrintToString(c.contents) << "\"";
}

// The file is read ahead in chunks; a line end split between two of them
// reads as one.
TEST(TextLineReaderTest, LineEndAcrossReadChunks) {
  for (size_t before : {4094, 4095, 4096, 8191}) {
    std::string first(before, 'x');
    EXPECT_EQ(ReadAllLines(first + "\r\nnext\r\n"), (Lines{first, "next"}))
        << before;
    EXPECT_EQ(ReadAllLines(first + "\rnext"), (Lines{first, "next"})) << before;
    EXPECT_EQ(ReadAllLines(first + "\n\rmore\r\n"), (Lines{first + "\n\rmore"}))
        << before;
    EXPECT_EQ(ReadAllLines(first + "\x1a"
                                   "more\r\n"),
              (Lines{first}))
        << before;
  }
}

TEST(TextLineReaderTest, LineOfTheLongestText) {
  const std::string longest(32767, 'x');
  EXPECT_EQ(ReadAllLines(longest + "\r\nnext\r\n"), (Lines{longest, "next"}));
  EXPECT_EQ(ReadAllLines(longest), (Lines{longest}));
  EXPECT_EQ(ReadAllLines(longest + "\x1a"), (Lines{longest}));
  // Dropped NUL bytes do not count.
  EXPECT_EQ(ReadAllLines(longest + std::string(100, '\0') + "\r\n"),
            (Lines{longest}));
  EXPECT_EQ(ReadAllLines("a\r\n" + longest + "\r\nb"),
            (Lines{"a", longest, "b"}));
}

TEST(TextLineReaderTest, LongerLineFails) {
  const std::string too_long(32768, 'x');
  const std::string cases[] = {
      too_long + "\r\n",
      too_long,
      std::string(32766, 'x') + "\n\r\r\n",  // the CR after the LF is text
      "a\r\n" + too_long + "\r\n",
  };
  for (const std::string& contents : cases) {
    std::unique_ptr<ReadOnlyFile> file = OpenLines(contents);
    TextLineReader reader(*file);
    if (contents[0] == 'a') {
      EXPECT_EQ(reader.ReadTextLine(), "a");
    }
    EXPECT_THROW(reader.ReadTextLine(), Failure) << contents.size();
  }
}

// A file of endless bytes with no line end, counting what is read of it.
class EndlessFile : public ReadOnlyFile {
 public:
  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override {
    if (offset != next_offset) ++jumps;
    std::fill(buffer, buffer + size, 'x');
    bytes_read += size;
    next_offset = offset + size;
    return size;
  }
  std::optional<uint64_t> Length() override { return uint64_t{1} << 40; }

  uint64_t bytes_read = 0;
  uint64_t next_offset = 0;
  int jumps = 0;
};

TEST(TextLineReaderTest, OverlongLineFailsWithoutReadingItWhole) {
  EndlessFile file;
  TextLineReader reader(file);
  EXPECT_THROW(reader.ReadTextLine(), Failure);
  EXPECT_LE(file.bytes_read, 32768u + 4096u);
  EXPECT_EQ(file.jumps, 0) << "the file is read in order";
}

TEST(TextLineReaderTest, ReadErrorFails) {
  FakeFile unreadable("ab\r\ncd\r\n");
  unreadable.MakeUnreadable();
  std::unique_ptr<ReadOnlyFile> file = OpenLines(unreadable);
  TextLineReader reader(*file);
  EXPECT_THROW(reader.ReadTextLine(), Failure);
}

TEST(TextLineReaderTest, ReadErrorLaterInTheFileFailsThatLine) {
  std::string first(5000, 'a');
  FakeFile failing(first + "\r\n" + std::string(5000, 'b'));
  failing.fail_reads_from = 8192;
  std::unique_ptr<ReadOnlyFile> file = OpenLines(failing);
  TextLineReader reader(*file);
  EXPECT_EQ(reader.ReadTextLine(), first);
  EXPECT_THROW(reader.ReadTextLine(), Failure);
}

}  // namespace
}  // namespace kestrano
