// Telling the cursor position report apart from keys typed around it.
#include "platform/cursor_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrano {
namespace {

TEST(CursorReplyTest, ReportAmongTypedKeys) {
  struct Case {
    std::string input;
    int row, column;     // 0: no report
    std::string typed;   // the keys typed, in order
    size_t left = 0;     // bytes of the input not taken, after it
  };
  const Case cases[] = {
      {"\x1b[24;1R", 24, 1, ""},
      {"ls\x1b[5;17R", 5, 17, "ls"},
      // Keys after the report are never taken.
      {"\x1b[1;1Rxyz", 1, 1, "", 3},
      // Arrow keys and their modified forms look like a report at first.
      {"\x1b[A\x1b[1;5A\x1b[2;3R", 2, 3, "\x1b[A\x1b[1;5A"},
      {"\x1b\x1b[7;8R", 7, 8, "\x1b"},
      {"\x1b[;5R\x1b[R\x1b[3R\x1b[4;R", 0, 0, "\x1b[;5R\x1b[R\x1b[3R\x1b[4;R"},
      // A number too long to be a row is kept from growing.
      {"\x1b[99999999;2R", 99999, 2, ""},
      // A report begun, then given up, then another.
      {"\x1b[12x\x1b[12;40R", 12, 40, "\x1b[12x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    CursorReplyScanner scanner;
    EXPECT_EQ(scanner.Take(c.input), c.input.size() - c.left);
    if (c.row == 0) {
      EXPECT_FALSE(scanner.report());
    } else {
      ASSERT_TRUE(scanner.report());
      EXPECT_EQ(scanner.report()->row, c.row);
      EXPECT_EQ(scanner.report()->column, c.column);
    }
    EXPECT_EQ(scanner.TypedKeys(), c.typed);
  }
}

TEST(CursorReplyTest, NeedsNeverMoreThanTheReportHolds) {
  // Byte by byte, what is still needed at the least never reaches past the
  // report's last byte, and a report begun counts as typed keys until it
  // ends.
  const std::string report = "\x1b[24;10R";
  CursorReplyScanner scanner;
  for (size_t i = 0; i < report.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(scanner.NeedAtLeast(), report.size() - i);
    EXPECT_GE(scanner.NeedAtLeast(), 1u);
    EXPECT_EQ(scanner.TypedKeys(), report.substr(0, i));
    EXPECT_EQ(scanner.Take(report.substr(i, 1)), 1u);
  }
  EXPECT_EQ(scanner.NeedAtLeast(), 0u);
  EXPECT_EQ(scanner.TypedKeys(), "");
  EXPECT_EQ(scanner.Take("more"), 0u);
}

TEST(CursorReplyTest, ReplyCutShortIsNoKeys) {
  // What is left when nothing more comes: keys, but no part of a reply
  // whose end never came.
  const struct {
    std::string input, keys;
  } cases[] = {
      {"ab\x1b[5;", "ab"},
      {"\x1b[12", ""},
      {"\x1b[", ""},
      {"x\x1b", "x\x1b"},  // the escape key alone
      {"\x1b[Ax", "\x1b[Ax"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    CursorReplyScanner scanner;
    scanner.Take(c.input);
    EXPECT_FALSE(scanner.report());
    EXPECT_EQ(scanner.KeysWithoutReplyCutShort(), c.keys);
  }
}

}  // namespace
}  // namespace kestrano
