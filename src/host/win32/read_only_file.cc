// Read-only files: disk files only, opened for reading with full sharing,
// so that the board may go on reading, writing and deleting them.
#include <windows.h>

#include "host/common/read_only_file.h"
#include "host/common/wide_text.h"
#include "host/win32/error.h"

namespace kestrano {
namespace {

class Win32File : public ReadOnlyFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }

  std::optional<size_t> ReadAt(uint64_t offset, char* buffer,
                               size_t size) override {
    size_t done = 0;
    while (done < size) {
      OVERLAPPED at{};
      uint64_t from = offset + done;
      at.Offset = static_cast<DWORD>(from);
      at.OffsetHigh = static_cast<DWORD>(from >> 32);
      DWORD want = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(handle_, buffer + done, want, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;  // the end: no bytes
        return std::nullopt;
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  std::optional<uint64_t> Length() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<ReadOnlyFile> OpenReadOnlyFile(const std::string& host_path,
                                               std::string* error) {
  std::wstring path = WidePath(host_path);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *error = LastError().message();
    return nullptr;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    *error = "not a regular file";
    return nullptr;
  }
  HANDLE handle = CreateFileW(
      path.c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = LastError().message();
    return nullptr;
  }
  // NUL, CON, COM1 and pipes open like files; only a disk file is one.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    *error = "not a regular file";
    return nullptr;
  }
  return std::make_unique<Win32File>(handle);
}

bool IsDirectoryPath(const std::string& host_path) {
  DWORD attributes = GetFileAttributesW(WidePath(host_path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace kestrano
