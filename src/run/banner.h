// The banner and the usage screen.
#ifndef KESTRANO_RUN_BANNER_H_
#define KESTRANO_RUN_BANNER_H_

namespace kestrano {

class Console;

void PrintBanner(Console& console);
void ShowUsage(Console& console);

}  // namespace kestrano

#endif  // KESTRANO_RUN_BANNER_H_
