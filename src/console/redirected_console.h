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
  // (colour settings only with `colour` as well).
  RedirectedConsole(Platform& platform, bool screen, bool colour);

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
  Platform& platform_;
  const bool screen_;
  const bool colour_;
  CellScreen* const cells_;
  int width_ = 80;
  int column_ = 1;  // counted from what has been written, never wrapped
  int foreground_ = 7;
  int background_ = 0;
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_
