// The host's file system through Win32's wide-character calls.  Host paths
// are UTF-8 with '/' between names (host/common/wide_text.h).
#include <windows.h>

#include "host/common/read_only_file.h"
#include "host/common/wide_text.h"
#include "host/win32/error.h"
#include "platform/host_files.h"

namespace kestrano {
namespace {

class Win32HostFiles : public HostFiles {
 public:
  std::unique_ptr<ReadOnlyFile> OpenReadOnly(const std::string& path,
                                             std::string* error) override {
    return OpenReadOnlyFile(path, error);
  }

  bool IsDirectory(const std::string& path) override { return IsDirectoryPath(path); }

  HostKind KindOf(const std::string& path) override {
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
      return LastError() == std::errc::no_such_file_or_directory
                 ? HostKind::kMissing
                 : HostKind::kUnreachable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HostKind::kDirectory;
    // A reparse point that is no directory (a symbolic link, a mount of
    // some other kind) may lead anywhere: it is no plain file.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return HostKind::kOther;
    return HostKind::kFile;
  }

  bool ForEachName(const std::string& directory,
                   const std::function<void(std::string_view name)>& visit) override {
    std::wstring pattern = WidePath(directory);
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      visit(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
  }

  size_t LongestName() const override { return MAX_PATH - 1; }

  std::error_code CheckEnter(const std::string& directory) override {
    DWORD attributes = GetFileAttributesW(WidePath(directory).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::make_error_code(std::errc::not_a_directory);
    return {};
  }

  // A file refused comes back as ERROR_DIRECTORY, not_a_directory as from
  // CheckEnter: the move needs no look of its own first.
  std::error_code Enter(const std::string& directory) override {
    if (!SetCurrentDirectoryW(WidePath(directory).c_str())) return LastError();
    return {};
  }

  // Only a disk file is deleted: the file is opened as it is (a reparse
  // point itself, never what it leads to) and looked at through the same
  // handle that deletes it, so nothing put in its place meanwhile is.
  std::error_code Delete(const std::string& path) override {
    HANDLE file = CreateFileW(WidePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    std::error_code error;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
      error = std::make_error_code(std::errc::not_supported);
    } else if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                           sizeof disposition)) {
      error = LastError();
    }
    CloseHandle(file);
    return error;
  }

  std::optional<std::string> Canonical(const std::string& path) override {
    std::wstring wide = WidePath(path);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (size == 0 || size >= full.size()) return std::nullopt;
    full.resize(size);
    return HostPathOf(full);
  }

  std::optional<std::string> WorkingDirectory() override {
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring directory(size, L'\0');
    size = GetCurrentDirectoryW(size, directory.data());
    if (size == 0 || size >= directory.size()) return std::nullopt;
    directory.resize(size);
    return HostPathOf(directory);
  }

  // As the Win32 calls get it (WidePath): '\\' between names, a drive's
  // root "X:\\".
  std::string Shown(const std::string& path) const override {
    return Utf8(WidePath(path));
  }
};

}  // namespace

std::unique_ptr<HostFiles> MakeHostFiles() {
  return std::make_unique<Win32HostFiles>();
}

}  // namespace kestrano
