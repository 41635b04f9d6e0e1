#include "kestrano-areas/report_output.h"

#include <windows.h>

#include <cstdio>

namespace kestrano {
namespace {

// The UTF-16 of `utf8`, each line end as CR LF; bytes that are no UTF-8
// become U+FFFD.
std::wstring ConsoleText(const std::string& utf8) {
  std::string text;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) text += '\r';
    text += utf8[i];
  }
  if (text.empty()) return L"";
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                 static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), size);
  return wide;
}

}  // namespace

bool WriteReport(ReportStream stream, const std::string& utf8) {
  std::FILE* file = stream == ReportStream::kOutput ? stdout : stderr;
  HANDLE handle = GetStdHandle(stream == ReportStream::kOutput
                                   ? STD_OUTPUT_HANDLE
                                   : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr &&
      GetConsoleMode(handle, &mode)) {
    std::fflush(file);
    std::wstring wide = ConsoleText(utf8);
    const wchar_t* at = wide.data();
    size_t left = wide.size();
    while (left > 0) {
      size_t take = left < 8192 ? left : 8192;
      // A surrogate pair is written whole.
      if (take < left && at[take - 1] >= 0xd800 && at[take - 1] < 0xdc00) --take;
      DWORD chunk = static_cast<DWORD>(take);
      DWORD written = 0;
      if (!WriteConsoleW(handle, at, chunk, &written, nullptr) || written == 0)
        return false;
      at += written;
      left -= written;
    }
    return true;
  }
  // The C runtime's text mode makes each LF a CR LF.
  return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() &&
         std::fflush(file) == 0;
}

size_t UsableColumns(int columns) {
  return columns > 1 ? static_cast<size_t>(columns - 1) : 0;
}

}  // namespace kestrano
