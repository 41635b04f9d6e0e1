// The usage screen as the program writes it to a byte stream.
#ifndef KESTRANO_TESTS_SUPPORT_USAGE_TEXT_H_
#define KESTRANO_TESTS_SUPPORT_USAGE_TEXT_H_

namespace kestrano {

inline constexpr char kUsageBytes[] =
    "\r\n"
    "Kestrano Version 1.0 by Tamsvold\r\n"
    "Tamsvold's File Area List Organizer\r\n"
    "Freeware for sysops - use at your own risk, no warranty given\r\n"
    "\r\n"
    "Usage: KESTRANO n1 [n2] [ALL]\r\n"
    "\r\n"
    "Where n1 is the first File Area to be processed. \r\n"
    "Where n2 is the last File Area to be processed.\r\n"
    "If a second number is not specified, only File Area n1 will be "
    "processed.\r\n"
    "Where ALL is all Non CD-ROM File Areas.\r\n";

}  // namespace kestrano

#endif  // KESTRANO_TESTS_SUPPORT_USAGE_TEXT_H_
