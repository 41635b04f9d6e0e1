// The directories cmd.exe cannot start a command in, refused before it
// would start in the Windows directory instead.
#include <gtest/gtest.h>

#include <string>

#include "host/win32/command_directory.h"

namespace kestrano {
namespace {

TEST(WindowsCommandDirectoryTest, WhatCmdExeCannotStartIn) {
  const std::wstring at_limit = L"C:\\" + std::wstring(kLongestCmdDirectory - 3, L'a');
  const struct {
    std::wstring directory;
    const char* fault;  // a part of it; nullptr: none
  } cases[] = {
      {L"C:\\", nullptr},
      {L"E:\\BBS\\FILES\\\u0141ukasz", nullptr},
      {at_limit, nullptr},
      {at_limit + L"\\", nullptr},
      {at_limit + L"b", "longer than 258 characters (259)"},
      {L"\\\\?\\C:\\BBS", "\\\\?\\"},
      {L"\\\\.\\C:\\BBS", "\\\\?\\"},
      {L"//?/C:/BBS", "\\\\?\\"},
      {L"\\\\SERVER\\BBS\\FILES", "UNC path (map a drive letter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory.size());
    std::string fault = CmdDirectoryFault(c.directory);
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

}  // namespace
}  // namespace kestrano
