#include "support/vterm_screen.h"

#include <vterm.h>

#include <stdexcept>

#include "base/code_page_437.h"

namespace kestrano {
namespace {

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour)
                 : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a colour given as RGB, which the program never writes
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
  if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermScreen::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c = {};
    c.bell = &VtermScreen::OnBell;
    c.settermprop = [](VTermProp property, VTermValue* value, void* self) {
      return OnProperty(property, value, self);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string VtermScreen::TakeReplies() {
  std::string replies;
  replies.swap(replies_);
  return replies;
}

VtermCell VtermScreen::Cell(int row, int column) const {
  VTermScreenCell cell{};  // stays blank for a place outside the screen
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  VtermCell result;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    AppendUtf8(cell.chars[i], result.text);
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  result.blink = cell.attrs.blink != 0;
  return result;
}

std::string VtermScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) {
    std::string c = Cell(row, column).text;
    text += c.empty() ? " " : c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int VtermScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int VtermScreen::OnBell(void* self) {
  ++static_cast<VtermScreen*>(self)->bells_;
  return 1;
}

int VtermScreen::OnProperty(int property, const void* value, void* self) {
  if (property == VTERM_PROP_CURSORVISIBLE)
    static_cast<VtermScreen*>(self)->cursor_visible_ =
        static_cast<const VTermValue*>(value)->boolean != 0;
  return 1;
}

void VtermScreen::OnOutput(const char* bytes, size_t length, void* self) {
  static_cast<VtermScreen*>(self)->replies_.append(bytes, length);
}

int AnsiColourOf(int pc_colour) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
  // 7 light grey; ANSI: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
  // 5 magenta, 6 cyan, 7 white.  8 to 15 are the bright ones of both.
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (pc_colour & 8) + kAnsi[pc_colour & 7];
}

}  // namespace kestrano
