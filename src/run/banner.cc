#include "run/banner.h"

#include "console/console.h"

namespace kestrano {

void PrintBanner(Console& console) {
  SetColour(console, 3);
  console.PrintTextLine("Kestrano Version 1.0 by Tamsvold");
  SetColour(console, 15);
  console.PrintTextLine("Tamsvold's File Area List Organizer");
  console.PrintTextLine(
      "Freeware for sysops - use at your own risk, no warranty given");
}

void ShowUsage(Console& console) {
  console.ClearScreen();
  console.PrintTextLine("");
  PrintBanner(console);
  console.PrintTextLine("");
  SetColour(console, 10);
  console.PrintText("Usage: ");
  SetColour(console, 14);
  console.PrintTextLine("KESTRANO n1 [n2] [ALL]");
  console.PrintTextLine("");
  SetColour(console, 9);
  console.PrintTextLine("Where n1 is the first File Area to be processed. ");
  console.PrintTextLine("Where n2 is the last File Area to be processed.");
  console.PrintTextLine(
      "If a second number is not specified, only File Area n1 will be "
      "processed.");
  console.PrintTextLine("Where ALL is all Non CD-ROM File Areas.");
}

}  // namespace kestrano
