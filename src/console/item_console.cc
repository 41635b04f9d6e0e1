#include "console/item_console.h"

#include "base/failure.h"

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

void ItemConsole::Item(std::string_view bytes) {
  // The room may be below zero on redirected output, whose column is not
  // held to the line width; any item is then longer than the room.
  long room = static_cast<long>(LineWidth()) - Column() + 1;
  if (static_cast<long>(bytes.size()) > room && Column() != 1) LineEnd();
  WriteItem(bytes);
}

void ItemConsole::PrintText(std::string_view text) {
  BeginOutput();
  Item(text);
  EndOutput();
}

void ItemConsole::PrintTextLine(std::string_view text) {
  BeginOutput();
  Item(text);
  LineEnd();
  EndOutput();
}

void ItemConsole::PrintNumberLine(int16_t number) {
  BeginOutput();
  Item(NumberForm(number));
  LineEnd();
  EndOutput();
}

}  // namespace kestrano
