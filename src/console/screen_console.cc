#include "console/screen_console.h"

namespace kestrano {

void ScreenConsole::WriteItem(std::string_view bytes) {
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
      case 7:
        Beep();
        break;
      case 9:  // blanks to the next tab stop, or to the end of the line
        do {
          Show(' ');
        } while ((column_ - 1) % 8 != 0 && column_ <= columns_);
        break;
      case 10:
      case 13:
        LineEnd();
        break;
      case 11:
        MoveTo(1, 1);
        break;
      case 12:
        Clear();
        break;
      case 28:  // right, not beyond the last column
        if (column_ < columns_) MoveTo(row_, column_ + 1);
        break;
      case 29:  // left
        if (column_ > 1) MoveTo(row_, column_ - 1);
        break;
      case 30:  // up
        if (row_ > 1) MoveTo(row_ - 1, column_);
        break;
      case 31:  // down, not out of the scrolling window
        if (row_ < WindowBottom()) MoveTo(row_ + 1, column_);
        break;
      default:
        Show(byte);
    }
  }
}

void ScreenConsole::LineEnd() {
  if (row_ < WindowBottom()) {
    MoveTo(row_ + 1, 1);
  } else {
    Scroll();
  }
}

}  // namespace kestrano
