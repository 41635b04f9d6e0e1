// The Windows platform's files, on a drive C mapped to a fresh directory:
// read at an offset and to the end, full sharing with the board, and
// whatever is no disk file (a directory, NUL, CON, COM1) refused at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrano {
namespace {

class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    root_ = std::wstring(temp) + L"kestrano-files-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(root_.c_str(), nullptr);
    CreateDirectoryW((root_ + L"\\SUB").c_str(), nullptr);
    std::string map = "C=" + std::string(root_.begin(), root_.end());
    SetEnvironmentVariableA("KESTRANO_DRIVES", map.c_str());
    static char name[] = "kestrano";
    static char* argv[] = {name, nullptr};
    platform_ = MakePlatform(1, argv);
  }
  void TearDown() override {
    platform_.reset();
    DeleteFileW((root_ + L"\\FAREA.DAT").c_str());
    RemoveDirectoryW((root_ + L"\\SUB").c_str());
    RemoveDirectoryW(root_.c_str());
    SetEnvironmentVariableA("KESTRANO_DRIVES", nullptr);
  }
  // The board's own handle on a file: it writes, and lets others read,
  // write and delete.
  HANDLE BoardWrites(const std::wstring& name) {
    return CreateFileW((root_ + L"\\" + name).c_str(), GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  std::wstring root_;
  std::unique_ptr<Platform> platform_;
};

TEST_F(WindowsFilesTest, ReadAtAnOffsetWhileTheBoardWritesAndDeletesTheFile) {
  HANDLE board = BoardWrites(L"FAREA.DAT");
  ASSERT_NE(board, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(board, "0123456789", 10, &written, nullptr);
  std::string error;
  std::unique_ptr<ReadOnlyFile> file = platform_->OpenForReading("c:\\farea.dat", &error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_EQ(file->Length(), 10u);
  const struct {
    uint64_t offset;
    const char* bytes;
  } cases[] = {{0, "0123"}, {3, "3456"}, {8, "89"}, {10, ""}, {uint64_t{1} << 33, ""}};
  for (const auto& c : cases) {
    char buffer[4] = {};
    std::optional<size_t> got = file->ReadAt(c.offset, buffer, sizeof buffer);
    ASSERT_TRUE(got.has_value()) << c.offset;
    EXPECT_EQ(std::string(buffer, *got), c.bytes) << c.offset;
  }
  // The board goes on: it writes more, and may delete the file.
  WriteFile(board, "AB", 2, &written, nullptr);
  char buffer[4] = {};
  EXPECT_EQ(file->ReadAt(10, buffer, sizeof buffer), 2u);
  CloseHandle(board);
  EXPECT_TRUE(DeleteFileW((root_ + L"\\FAREA.DAT").c_str()));
}

TEST_F(WindowsFilesTest, WhatIsNoDiskFileIsRefusedAtOnce) {
  for (const char* dos_path : {"C:\\NONE.DAT", "C:\\SUB", "C:\\SUB\\", "C:\\NUL", "C:\\CON",
                               "C:\\COM1", "C:\\SUB\\NUL.TXT", "Q:\\FAREA.DAT"}) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(platform_->OpenForReading(dos_path, &error), nullptr) << dos_path;
    EXPECT_NE(error, "") << dos_path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << dos_path;
  }
  EXPECT_TRUE(platform_->IsDirectory("c:\\sub"));
  EXPECT_FALSE(platform_->IsDirectory("C:\\NONE"));
}

}  // namespace
}  // namespace kestrano
