// Text at the edge to Win32, for the Windows host and the Windows builds of
// the tools (POSIX calls take the bytes as they are).  The board's text is
// code page 437 bytes; host paths and system messages are UTF-8 inside the
// program (host_text.h), with the board's names joined in as they are;
// Win32's text is UTF-16.  Host paths get the separators and the drive
// roots Win32 reads them by.  No system header: wide strings over
// host_text.h.
#ifndef KESTRANO_HOST_COMMON_WIDE_TEXT_H_
#define KESTRANO_HOST_COMMON_WIDE_TEXT_H_

#include <string>
#include <string_view>

#include "base/code_page_437.h"
#include "host/common/host_text.h"

namespace kestrano {

// The board's text (code page 437) as UTF-16, and back.
inline std::wstring Wide(std::string_view bytes) {
  std::u16string text = Utf16FromCp437(bytes);
  return std::wstring(text.begin(), text.end());
}

inline std::string Narrow(std::wstring_view text) {
  return Cp437FromUtf16(std::u16string(text.begin(), text.end()));
}

// Host text (UTF-8, board bytes among it) as UTF-16, and UTF-16 as UTF-8.
inline std::wstring WideHost(std::string_view text) {
  std::u16string wide = Utf16FromHostText(text);
  return std::wstring(wide.begin(), wide.end());
}

inline std::string Utf8(std::wstring_view text) {
  return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

// A host path for Win32 calls, '\' between names.  A drive's root given
// as "X:" alone is "X:\": the shared code never means the other drive's
// working directory, which "X:" would be to Win32.
inline std::wstring WidePath(std::string_view host_path) {
  std::wstring path = WideHost(host_path);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  if (path.size() == 2 && path[1] == L':') path += L'\\';
  return path;
}

// A path from Win32 in the shared code's form: UTF-8, '/' between names.
inline std::string HostPathOf(std::wstring_view path) {
  std::string host = Utf8(path);
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}

}  // namespace kestrano

#endif  // KESTRANO_HOST_COMMON_WIDE_TEXT_H_
