// The console fed any bytes: MakeConsole on a platform whose standard
// output is a terminal or not, of any size (1 by 1, none, 255 by 255), with
// cursor answers anywhere (or none), NO_COLOR and TERM=dumb, and a list of
// console operations with any texts.
//
// Input: a flags byte (1 terminal, 2 controlling terminal, 4 NO_COLOR,
// 8 TERM=dumb, 16 no screen size), rows, columns, then operations: 'c'
// colour (three bytes, as signed), 't' text, 'l' text line (a length byte,
// then the text), 'n' number (two bytes), 's' clear screen, 'k' a command
// (two bytes: where it leaves the cursor, 0 for no answer; one more, odd
// when the line starts a program).
//
// Checks: a colour is refused exactly outside its range; redirected
// output is the texts unchanged but for line ends, always CR LF; what goes
// to a terminal is well-formed control sequences and UTF-8, and no write
// leaves scroll margins set.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "console/console.h"
#include "console/item_console.h"
#include "fuzz/fuzz_support.h"
#include "support/memory_platform.h"

namespace kestrano {
namespace {

// One write to the terminal: control sequences complete (ESC [ parameters
// intermediates final, or ESC and one byte), the rest UTF-8, and scroll
// margins, if set, reset before the write ends.
struct TerminalRules {
  int rows = 25;          // "1;rows" resets the margins as "" does
  bool no_colour = false; // NO_COLOR: no colour in any SGR sequence
};

bool SetsColour(std::string_view parameters) {
  size_t at = 0;
  while (at <= parameters.size()) {
    size_t end = parameters.find(';', at);
    if (end == std::string_view::npos) end = parameters.size();
    int n = 0;
    for (char c : parameters.substr(at, end - at)) n = n * 10 + (c - '0');
    if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
    at = end + 1;
  }
  return false;
}

void CheckTerminalWrite(std::string_view bytes, const TerminalRules& rules) {
  bool margins_set = false;
  size_t at = 0;
  while (at < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c == 0x1b) {
      Check(at + 1 < bytes.size(), "a write ends inside a control sequence");
      if (bytes[at + 1] != '[') {
        unsigned char next = static_cast<unsigned char>(bytes[at + 1]);
        Check(next >= 0x20 && next <= 0x7e, "ESC followed by a bad byte");
        at += 2;
        continue;
      }
      size_t end = at + 2;
      while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f)
        ++end;
      std::string_view parameters = bytes.substr(at + 2, end - at - 2);
      while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2f)
        ++end;
      Check(end < bytes.size(), "a write ends inside a control sequence");
      unsigned char final_byte = static_cast<unsigned char>(bytes[end]);
      Check(final_byte >= 0x40 && final_byte <= 0x7e, "bad final byte");
      if (final_byte == 'r' && parameters.find('?') == std::string_view::npos)
        margins_set = !parameters.empty() &&
                      parameters != "1;" + std::to_string(rules.rows);
      if (final_byte == 'm' && rules.no_colour)
        Check(!SetsColour(parameters), "a colour sequence under NO_COLOR");
      at = end + 1;
      continue;
    }
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3
                  : (c >> 3) == 30 ? 4 : 0;
    Check(length != 0 && at + length <= bytes.size(), "bad UTF-8 lead byte");
    for (size_t i = 1; i < length; ++i)
      Check((static_cast<unsigned char>(bytes[at + i]) >> 6) == 2,
            "bad UTF-8 continuation byte");
    at += length;
  }
  Check(!margins_set, "a write leaves scroll margins set");
}

// Redirected output: only CR LF pairs, never a lone CR or LF.
void CheckRedirected(const std::string& out, const std::string& items) {
  std::string without_line_ends;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r') {
      Check(i + 1 < out.size() && out[i + 1] == '\n', "CR without LF");
      ++i;
      continue;
    }
    Check(out[i] != '\n', "LF without CR");
    without_line_ends += out[i];
  }
  Check(without_line_ends == items, "redirected output changed the texts");
}

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  FuzzInput input(data, size);
  MemoryPlatform platform;
  uint8_t flags = input.Byte();
  platform.output_is_terminal = flags & 1;
  platform.input_is_terminal = platform.output_is_terminal;
  platform.has_terminal = flags & 2;
  if (flags & 4) platform.environment["NO_COLOR"] = "1";
  if (flags & 8) platform.environment["TERM"] = "dumb";
  int rows = input.Byte(), columns = input.Byte();
  if (!(flags & 16)) platform.screen_size = ScreenSize{rows, columns};
  uint8_t row = input.Byte(), column = input.Byte();
  if (row != 0) platform.cursor_answers.push_back(CursorPosition{row, column});

  std::unique_ptr<Console> console = MakeConsole(platform);
  std::string items;  // the bytes of every item, without CR and LF
  auto add_item = [&](std::string_view text) {
    for (char c : text)
      if (c != '\r' && c != '\n') items += c;
  };
  while (!input.empty()) {
    switch (input.Byte()) {
      case 'c': {
        int foreground = static_cast<int8_t>(input.Byte());
        int background = static_cast<int8_t>(input.Byte());
        int border = static_cast<int8_t>(input.Byte());
        bool good = foreground >= 0 && foreground <= 31 && background >= 0 &&
                    background <= 15 && border >= 0 && border <= 15;
        bool refused = false;
        try {
          console->SetColour(foreground, background, border);
        } catch (const Failure&) {
          refused = true;
        }
        Check(refused == !good, "colour range");
        break;
      }
      case 't': {
        std::string_view text = input.Bytes(input.Byte());
        console->PrintText(text);
        add_item(text);
        break;
      }
      case 'l': {
        std::string_view text = input.Bytes(input.Byte());
        console->PrintTextLine(text);
        add_item(text);
        break;
      }
      case 'n': {
        int16_t number = static_cast<int16_t>(input.Byte() << 8 | input.Byte());
        console->PrintNumberLine(number);
        add_item(NumberForm(number));
        break;
      }
      case 's':
        console->ClearScreen();
        break;
      case 'k': {
        uint8_t r = input.Byte(), c = input.Byte();
        bool program = (input.Byte() & 1) != 0;
        // What the line before left is asked for first, with no answer.
        platform.cursor_answers.clear();
        console->CommandStarting(program);
        if (r != 0) platform.cursor_answers.push_back(CursorPosition{r, c});
        console->CommandEnded();
        break;
      }
      default:
        break;
    }
  }
  console.reset();

  TerminalRules rules;
  if (platform.screen_size && rows > 0) rules.rows = rows;
  rules.no_colour = flags & 4;
  for (const std::string& write : platform.terminal_writes)
    CheckTerminalWrite(write, rules);
  if (platform.output_is_terminal && (flags & 8)) {
    // TERM=dumb: no control sequence at all.
    size_t escapes = 0;
    for (const std::string& write : platform.output_writes)
      escapes += std::count(write.begin(), write.end(), '\x1b');
    Check(escapes <= static_cast<size_t>(
                         std::count(items.begin(), items.end(), '\x1b')),
          "a control sequence on a dumb terminal");
  } else if (platform.output_is_terminal) {
    for (const std::string& write : platform.output_writes)
      CheckTerminalWrite(write, rules);
  } else {
    std::string out;
    for (const std::string& write : platform.output_writes) out += write;
    CheckRedirected(out, items);
  }
  return 0;
}
