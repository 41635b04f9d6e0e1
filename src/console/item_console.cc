#include "console/item_console.h"

#include "run/failure.h"

namespace kestrano {

std::string NumberForm(int16_t number) {
  int value = number;
  std::string form = value < 0 ? "-" : " ";
  form += std::to_string(value < 0 ? -value : value);
  form += ' ';
  return form;
}

void CheckColour(int foreground, int background, int border) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15 ||
      border < 0 || border > 15)
    throw Failure("colour setting out of range");
}

void ItemConsole::PrintText(std::string_view text) {
  int room = LineWidth() - Column() + 1;
  if (static_cast<long>(text.size()) > room && Column() != 1) LineEnd();
  WriteItem(text);
}

void ItemConsole::PrintTextLine(std::string_view text) {
  PrintText(text);
  LineEnd();
}

void ItemConsole::PrintNumberLine(int16_t number) {
  PrintText(NumberForm(number));
  LineEnd();
}

}  // namespace kestrano
