// The console when standard output is not a terminal (or a terminal that
// takes no control sequences): a byte stream.
#ifndef KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_
#define KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_

#include "console/item_console.h"

namespace kestrano {

class CellScreen;
class Platform;

class RedirectedConsole : public ItemConsole {
 public:
  // With `screen`, colour settings and screen clearing go to the
  // controlling terminal, or to the platform's cell screen where it has one
  // (colour settings only with `colour` as well).  With `glyphs`, standard
  // output is a terminal that takes no control sequences (TERM=dumb): each
  // byte shown goes out as its code page 437 glyph in UTF-8, as on any
  // other terminal, and no byte reaches it raw but the beep (7); tabs are
  // blanks, bytes 10 to 13 line ends, and the cursor moves 28 to 31, which
  // such a terminal cannot make, show nothing.
  RedirectedConsole(Platform& platform, bool screen, bool colour,
                    bool glyphs = false);

  void SetColour(int foreground, int background, int border) override;
  void ClearScreen() override;
  void CommandStarting(bool) override {}
  void CommandEnded() override {}

 protected:
  int Column() override { return column_; }
  int LineWidth() override { return width_; }
  void WriteItem(std::string_view bytes) override;
  void LineEnd() override;

 private:
  // WriteItem for a terminal that takes no control sequences.
  void WriteGlyphs(std::string_view bytes);

  Platform& platform_;
  const bool screen_;
  const bool colour_;
  const bool glyphs_;
  CellScreen* const cells_;
  int width_ = 80;
  int column_ = 1;  // counted from what has been written, never wrapped
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_
