// The console when standard output is not a terminal: a byte stream.
#ifndef KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_
#define KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_

#include "console/item_console.h"

namespace kestrano {

class Platform;

class RedirectedConsole : public ItemConsole {
 public:
  explicit RedirectedConsole(Platform& platform);

  void SetColour(int foreground, int background, int border) override;
  void ClearScreen() override;
  void CommandStarting() override {}
  void CommandEnded() override {}

 protected:
  int Column() override { return column_; }
  int LineWidth() override { return width_; }
  void WriteItem(std::string_view bytes) override;
  void LineEnd() override;

 private:
  Platform& platform_;
  int width_ = 80;
  int column_ = 1;
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_REDIRECTED_CONSOLE_H_
