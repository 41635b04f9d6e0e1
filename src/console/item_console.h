// The item rule and the number form, shared by both kinds of console.
#ifndef KESTRANO_CONSOLE_ITEM_CONSOLE_H_
#define KESTRANO_CONSOLE_ITEM_CONSOLE_H_

#include <string>
#include <string_view>

#include "console/console.h"

namespace kestrano {

// The number form: a sign position, the digits, one trailing blank.
std::string NumberForm(int16_t number);

// Checks the range of a colour setting; a Failure outside it.
void CheckColour(int foreground, int background, int border);

// The first tab stop after `column`: 9, 17, 25 and so on.
inline int NextTabStop(int column) { return (column - 1) / 8 * 8 + 9; }

class ItemConsole : public Console {
 public:
  void PrintText(std::string_view text) override;
  void PrintTextLine(std::string_view text) override;
  void PrintNumberLine(int16_t number) override;

 protected:
  // Around each of the print operations above: BeginOutput before the
  // cursor column is first asked, EndOutput after the last byte.
  virtual void BeginOutput() {}
  virtual void EndOutput() {}
  // The cursor column, from 1; one beyond the width when the line is full.
  virtual int Column() = 0;
  virtual int LineWidth() = 0;
  // Writes the bytes of an item, acting on the bytes that act.
  virtual void WriteItem(std::string_view bytes) = 0;
  virtual void LineEnd() = 0;

 private:
  // An item by the item rule: a line end first when it does not fit.
  void Item(std::string_view bytes);
};

}  // namespace kestrano

#endif  // KESTRANO_CONSOLE_ITEM_CONSOLE_H_
