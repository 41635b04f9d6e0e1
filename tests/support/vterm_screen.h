// A terminal emulator in memory (libvterm), for tests of what the screen
// shows: cells with their characters and colours, the cursor, the bell.
#ifndef KESTRANO_TESTS_SUPPORT_VTERM_SCREEN_H_
#define KESTRANO_TESTS_SUPPORT_VTERM_SCREEN_H_

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace kestrano {

struct VtermCell {
  std::string text;  // the character in UTF-8; empty: never written
  int foreground = -1;  // ANSI colour index 0 to 15; -1 the default colour
  int background = -1;
  bool blink = false;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // What the program writes to the terminal.
  void Feed(std::string_view bytes);
  // What the terminal has sent back since the last call (answers to
  // cursor position questions, for instance).
  std::string TakeReplies();

  // Rows and columns from 1.
  VtermCell Cell(int row, int column) const;
  // The characters of a row, blanks for cells never written, trailing
  // blanks dropped.
  std::string RowText(int row) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  static int OnBell(void* self);
  static int OnProperty(int property, const void* value, void* self);
  static void OnOutput(const char* bytes, size_t length, void* self);

  int rows_;
  int columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string replies_;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

// The ANSI colour index that a PC colour 0 to 15 is shown in.
int AnsiColourOf(int pc_colour);

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_VTERM_SCREEN_H_
