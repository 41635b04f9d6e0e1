/*
 * Does the directory reads and file operations of kestrano-list with Win32 calls, converting names
 * to UTF-16 on the way in and back on the way out. A failed call's error code becomes words, and
 * for operations that change files also a kind that tells whether links are lacking. Temporary
 * files share one watch list: a name goes on it before its file is made and comes off through
 * Forget. The console handler deletes what is still listed, under the lock that PutInPlace holds,
 * so a temporary must be made before the first PutInPlace.
 */
#include "kestrano-list/list_host.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cwctype>

#include "host/common/wide_text.h"

namespace kestrano {
namespace {

// Every name here is code page 437 bytes, as Narrow made them of the
// system's UTF-16, and goes back through Wide, byte by byte.  Read as
// UTF-8 instead, a name whose bytes also form UTF-8 would name another
// file: C3 81 is "├ü" on the board, "Á" in UTF-8.

std::string ReasonOf(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the text, hence the pointer passed as the buffer and the LocalFree. Final
  // stops and line breaks are cut so that the words fit inside a longer message; an error without
  // text is given by its number.
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = size > 0 && text != nullptr ? std::wstring(text, size) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L'.' || words.back() == L' '))
    words.pop_back();
  if (words.empty()) words = L"error " + std::to_wstring(error);
  return Narrow(words);
}

HostFailure FailureOf(DWORD error) {
  HostFailure failure;
  failure.reason = ReasonOf(error);
  // ReplaceList answers kUnsupported from LinkTemporary by renaming the old list aside, and gives
  // up on other errors, so only codes that mean links cannot be had belong here.
  if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
      error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_NOT_SAME_DEVICE)
    failure.kind = HostFailure::kUnsupported;
  return failure;
}

ListDate DateOf(const FILETIME& time) {
  SYSTEMTIME universal, local;
  // Null stands for the system's own time zone, so the day is the local one: 23:30 universal on
  // the 4th is the 5th one hour east. A time that cannot be converted gives a default date, not a
  // failure.
  if (!FileTimeToSystemTime(&time, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
    return {};
  return {local.wYear, local.wMonth, local.wDay};
}

// The files the program made, removed when the console is closed or
// Ctrl-C ends the program.  The handler runs on a thread of its own; the
// lock keeps it from running between the renames of PutInPlace.
CRITICAL_SECTION lock;
std::vector<std::wstring>* watched = nullptr;

std::string* signal_message = nullptr;

BOOL WINAPI RemoveWatched(DWORD event) {
  // Waits here while a PutInPlace lives. By the time it gets the lock, names that were renamed
  // into place have been forgotten and are not deleted.
  EnterCriticalSection(&lock);
  for (const std::wstring& name : *watched) DeleteFileW(name.c_str());
  if (!watched->empty() && signal_message != nullptr) {
    std::string message = *signal_message +
                          (event == CTRL_C_EVENT       ? "Ctrl-C"
                           : event == CTRL_BREAK_EVENT ? "Ctrl-Break"
                                                       : "the console's close") +
                          "; the old list is kept\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(),
              static_cast<DWORD>(message.size()), &written, nullptr);
  }
  watched->clear();
  // The lock stays taken: the program ends with the default handler.
  return FALSE;
}

void Watch(const std::string& name) {
  if (watched == nullptr) {
    // Lock and vector must exist before the handler is registered, since it may run at once and
    // uses both.
    InitializeCriticalSection(&lock);
    watched = new std::vector<std::wstring>;
    SetConsoleCtrlHandler(RemoveWatched, TRUE);
  }
  EnterCriticalSection(&lock);
  watched->push_back(Wide(name));
  LeaveCriticalSection(&lock);
}

// The process id keeps two running copies apart, and the leading '.' makes ReadDirectory pass over
// the file. Process 4120 with attempt 0 gives ".kestrano-list-4120-0".
std::string OwnName(int attempt) {
  return ".kestrano-list-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(attempt);
}

// Where a link or junction leads: the final path of what it names.
std::wstring FinalPath(const std::wstring& name) {
  // Access 0 is enough to ask for the path; FILE_FLAG_BACKUP_SEMANTICS is what lets a directory
  // such as "." be opened.
  HANDLE handle = CreateFileW(name.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return L"";
  std::wstring path(MAX_PATH, L'\0');
  DWORD size = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  // A buffer too small returns the size needed, one that fits the length without the final null. A
  // 300-character path thus takes a second call, and a failure (0) ends as an empty path.
  if (size >= path.size()) {
    path.resize(size + 1);
    size = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  }
  CloseHandle(handle);
  path.resize(size < path.size() ? size : 0);
  return path;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Whether link `name` leads to a file in this directory; its size and
// date then.
bool LinkStaysHere(const std::wstring& name, DirectoryEntry& found) {
  // Both paths are fully resolved, so they compare as text even when the working directory was
  // reached through a junction. A target "\\?\C:\lists\a.txt" is cut to "\\?\C:\lists"; one in a
  // subdirectory keeps more and does not match.
  std::wstring here = FinalPath(L".");
  std::wstring target = FinalPath(name);
  size_t slash = target.rfind(L'\\');
  if (here.empty() || target.empty() || slash == std::wstring::npos ||
      !SameText(target.substr(0, slash), here))
    return false;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  // The cast must come before the shift, which a 32-bit value could not hold: high 1 and low 5
  // make 4294967301 bytes.
  found.file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  found.file.date = DateOf(data.ftLastWriteTime);
  return true;
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  // The UTF-16 command line is split afresh because argv has already been through the ANSI code
  // page. Word 0 is the program itself. All words lie in one block, so one LocalFree releases
  // them.
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(words[i]));
  LocalFree(words);
  return arguments;
}

std::optional<std::string> EnvironmentValue(const char* name) {
  // The C runtime's copy of the environment it started with, found by
  // name case-blind as Windows finds it.
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Narrow(value);
}

std::string ShownWorkingDirectory() {
  // The first call counts the final null and the second does not: "C:\LISTS" gives 9, then 8, and
  // the resize drops the null.
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  size = GetCurrentDirectoryW(size, path.data());
  path.resize(size);
  return path.empty() ? "." : Narrow(path);
}

std::optional<std::string> ReadDirectory(std::vector<DirectoryEntry>& entries) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(L"*", FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    // A drive's empty root has not even "." and "..".
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return ReasonOf(error);
  }
  do {
    // In a do-while loop, continue still runs the condition, so FindNextFileW moves on.
    if (data.cFileName[0] == L'.') continue;
    DirectoryEntry& found = entries.emplace_back();
    found.file.name = Narrow(data.cFileName);
    // Directories stay listed by name with is_file false. Testing them before links also catches
    // junctions, which carry both attributes.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // The record read here describes the link itself, so size and date must come from its
      // target.
      found.is_file = LinkStaysHere(data.cFileName, found);
    } else {
      found.is_file = true;
      found.file.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      found.file.date = DateOf(data.ftLastWriteTime);
    }
  } while (FindNextFileW(find, &data));
  // Taken before FindClose, which may set an error of its own.
  DWORD error = GetLastError();
  FindClose(find);
  if (error != ERROR_NO_MORE_FILES) return ReasonOf(error);
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& name, std::string& bytes) {
  HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ReasonOf(GetLastError());
  bytes.clear();
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // What was read before an error stays in `bytes`, so the caller must go by the result.
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      DWORD error = GetLastError();
      CloseHandle(file);
      return ReasonOf(error);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return std::nullopt;
}

// Makes a file of the program's own with `make` (ERROR_SUCCESS, or the
// error it failed with) under the first free one of its names from number
// `first` on, watched from before it exists; `name` is set to that name.
template <typename Make>
HostOutcome MakeOwnFile(int first, std::string& name, Make make) {
  for (int attempt = first;; ++attempt) {
    name = OwnName(attempt);
    Watch(name);
    DWORD error = make(name);
    if (error == ERROR_SUCCESS) return std::nullopt;
    Forget(name);
    // Only a taken name is worth another try, and the limit ends the search: from 0, the last name
    // tried is number 100.
    if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100)
      continue;
    return FailureOf(error);
  }
}

HostOutcome WriteTemporary(std::string_view bytes, const std::optional<std::string>&,
                           std::string& name) {
  HANDLE file = INVALID_HANDLE_VALUE;
  if (HostOutcome failure = MakeOwnFile(0, name, [&file](const std::string& own) {
        // CREATE_NEW refuses an existing file, which sends MakeOwnFile to the next name.
        // FILE_SHARE_DELETE lets the console handler delete the file while it is still open here.
        file = CreateFileW(Wide(own).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        return file == INVALID_HANDLE_VALUE ? GetLastError() : static_cast<DWORD>(ERROR_SUCCESS);
      }))
    return failure;
  DWORD error = ERROR_SUCCESS;
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so large lists go in pieces: 2.5 GiB takes writes of 1, 1 and
    // 0.5 GiB. Dropping only `done` bytes also covers a short write.
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD done = 0;
    if (!WriteFile(file, bytes.data(), chunk, &done, nullptr)) {
      error = GetLastError();
      break;
    }
    bytes.remove_prefix(done);
  }
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  // A partly written file is removed here, so after a failure the caller has nothing to discard.
  if (error != ERROR_SUCCESS) {
    DeleteFileW(Wide(name).c_str());
    Forget(name);
    return FailureOf(error);
  }
  return std::nullopt;
}

HostOutcome LinkTemporary(const std::string& existing, std::string& name) {
  return MakeOwnFile(10, name, [&existing](const std::string& own) {
    return CreateHardLinkW(Wide(own).c_str(), Wide(existing).c_str(), nullptr)
               ? static_cast<DWORD>(ERROR_SUCCESS)
               : GetLastError();
  });
}

HostOutcome RenameToTemporary(const std::string& from, std::string& name) {
  for (int attempt = 20;; ++attempt) {
    name = OwnName(attempt);
    Watch(name);
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails instead of being overwritten. The
    // caller must hold a PutInPlace: the moved file is on the watch list and may be the only copy
    // of the old list.
    if (MoveFileExW(Wide(from).c_str(), Wide(name).c_str(), 0)) return std::nullopt;
    DWORD error = GetLastError();
    Forget(name);
    if (error == ERROR_ALREADY_EXISTS && attempt < 100) continue;
    return FailureOf(error);
  }
}

HostOutcome Rename(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    return std::nullopt;
  HostFailure failure = FailureOf(GetLastError());
  // kUnsupported is kept for missing links; a failed rename has no such way round.
  if (failure.kind == HostFailure::kUnsupported) failure.kind = HostFailure::kOther;
  return failure;
}

HostOutcome Remove(const std::string& name) {
  if (DeleteFileW(Wide(name).c_str())) return std::nullopt;
  return FailureOf(GetLastError());
}

void Forget(const std::string& name) {
  // Before the first Watch the lock is not initialized and must not be entered.
  if (watched == nullptr) return;
  std::wstring wide = Wide(name);
  EnterCriticalSection(&lock);
  for (size_t i = 0; i < watched->size(); ++i) {
    if ((*watched)[i] == wide) {
      watched->erase(watched->begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  LeaveCriticalSection(&lock);
}

void SetSignalMessage(const std::string& text) {
  delete signal_message;
  signal_message = new std::string("kestrano-list: " + text);
}

PutInPlace::PutInPlace() {
  // Nothing is locked before the first Watch, and the destructor tests the same pointer, so that
  // Watch must not fall within a PutInPlace's life. Watch and Forget may still be called
  // meanwhile, as a critical section can be entered again by its own thread.
  if (watched != nullptr) EnterCriticalSection(&lock);
}

PutInPlace::~PutInPlace() {
  if (watched != nullptr) LeaveCriticalSection(&lock);
}

}  // namespace kestrano
