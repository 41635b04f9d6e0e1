// kestrano-areas' reports fed any board texts: a board view with any
// settings, areas of any names, paths, list-file names and host
// directories, and flags with any messages, shown as the table at any
// terminal width (or none) and as JSON.
//
// Input: the width (0: none), a flags byte (1 COMSPEC set, 2 purge on),
// then texts, each a length byte and its bytes: the board root, the two
// commands, COMSPEC, a board flag's message; then areas, each a flags byte
// (1 CD-ROM, 2 past the end, 4 a host directory, 8 a flag, 16 a second
// flag), its number (two bytes), and its name, path, list-file name, host
// directory and flag messages as texts.
//
// Checks: the table holds no byte a terminal would act on but its line
// ends, and is UTF-8; from 60 columns on every line fits the width; with
// no width each area and each flag is one line; the JSON is pure ASCII
// and well-formed.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "kestrano-areas/board_view.h"
#include "kestrano-areas/cp437.h"
#include "kestrano-areas/json_report.h"
#include "kestrano-areas/text_report.h"

namespace kestrano {
namespace {

constexpr const char* kCodes[] = {"no-directory", "list-file-other-case",
                                  "comspec-posix-shell", "x"};

void CheckUtf8WithoutControls(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      Check(lead == '\n' || (lead >= 32 && lead != 127), "no control byte");
      ++at;
      continue;
    }
    size_t length = lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                  : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    Check(length != 0 && at + length <= text.size(), "UTF-8 lead byte");
    for (size_t i = 1; i < length; ++i)
      Check((static_cast<unsigned char>(text[at + i]) & 0xc0) == 0x80,
            "UTF-8 continuation byte");
    Check(!(lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0),
          "no C1 control");
    at += length;
  }
}

// A JSON value at `at`, skipped; false when it is not well-formed.
class Json {
 public:
  explicit Json(std::string_view text) : text_(text) {}
  bool Document() { return Value(0) && (Blank(), at_ == text_.size()); }

 private:
  void Blank() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n')) ++at_;
  }
  bool Take(char c) {
    Blank();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool String() {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 32) return false;
      if (c != '\\') continue;
      if (at_ >= text_.size()) return false;
      char e = text_[at_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i, ++at_)
          if (at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_])))
            return false;
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool Value(int depth) {
    if (depth > 20) return false;
    Blank();
    if (at_ >= text_.size()) return false;
    char c = text_[at_];
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      ++at_;
      char end = c == '{' ? '}' : ']';
      if (Take(end)) return true;
      do {
        if (c == '{' && !(String() && Take(':'))) return false;
        if (!Value(depth + 1)) return false;
      } while (Take(','));
      return Take(end);
    }
    for (std::string_view word : {"true", "false", "null"})
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    size_t start = at_;
    if (text_[at_] == '-') ++at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    return at_ > start && std::isdigit(static_cast<unsigned char>(text_[at_ - 1]));
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace
}  // namespace kestrano

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrano;
  FuzzInput input(data, size);
  size_t width = input.Byte();
  uint8_t board = input.Byte();
  BoardView view;
  view.configuration.board_root = input.Text();
  view.configuration.first_command = input.Text();
  view.configuration.second_command = input.Text();
  std::string comspec = input.Text();
  if (board & 1) view.comspec = comspec;
  view.purge = (board & 2) != 0;
  std::string board_message = input.Text();
  if (!board_message.empty()) view.board_flags.push_back({kCodes[2], board_message});
  view.database_path = view.configuration.board_root + "\\MWORK\\FAREA.DAT";
  view.range = {1, 0};
  size_t flags = view.board_flags.size();
  while (!input.empty() && view.areas.size() < 64) {
    AreaView area;
    uint8_t kind = input.Byte();
    area.cd_rom = (kind & 1) != 0;
    area.past_end = (kind & 2) != 0;
    area.number = static_cast<int16_t>(input.Byte() | (input.Byte() << 8));
    area.name.text = input.Text();
    area.path.text = input.Text();
    area.list_file.text = input.Text();
    std::string host = input.Text();
    if (kind & 4) area.host_directory = host;
    for (int bit : {8, 16}) {
      std::string message = input.Text();
      if (kind & bit) area.flags.push_back({kCodes[(kind >> 5) & 3], message});
    }
    flags += area.flags.size();
    view.areas.push_back(area);
  }
  if (!view.areas.empty()) {
    view.range.first = static_cast<int16_t>(view.areas.front().number);
    view.range.last = static_cast<int16_t>(view.areas.back().number);
  }

  std::string table = TextReport(view, width);
  CheckUtf8WithoutControls(table);
  size_t flag_lines = 0, widest = 0;
  size_t line_start = 0;
  for (size_t at = 0; at < table.size(); ++at) {
    if (table[at] != '\n') continue;
    std::string_view line(table.data() + line_start, at - line_start);
    widest = std::max(widest, Columns(line));
    size_t text = line.find_first_not_of(' ');
    if (text != std::string_view::npos && line.substr(text, 2) == "! ") ++flag_lines;
    line_start = at + 1;
  }
  Check(line_start == table.size(), "the table ends in a line end");
  if (width >= 60) Check(widest <= width, "every line fits the width");
  if (width == 0) Check(flag_lines == flags, "one line for each flag");

  std::string json = JsonReport(view);
  for (char c : json)
    Check(static_cast<unsigned char>(c) < 128, "the JSON is pure ASCII");
  Check(Json(json).Document(), "the JSON is well-formed");
  Check(Json(JsonError(board_message, comspec)).Document(),
        "the error object is well-formed");
  CheckUtf8WithoutControls(HostText(comspec));
  return 0;
}
