// Whether a list-file name from the area database is a plain name: one
// file in the area's own directory, and nothing else.  The configured
// commands write and delete the file by that name, so a name that is a
// path (or, on Windows, a device) would have them act outside the area.
#ifndef KESTRANO_DOS_PLAIN_NAME_H_
#define KESTRANO_DOS_PLAIN_NAME_H_

#include <string>
#include <string_view>

namespace kestrano {

// Why `name` is no plain file name, in words, or empty when it is one.  A
// plain name is not empty, holds no '/', '\' or ':', and is not "." or
// "..".  With `windows_names`, a name that Windows takes for something else
// is none either: a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// CONIN$, CONOUT$, in any case, with or without an extension, blanks
// before the extension), and a name of dots and blanks alone, which
// Windows shortens to nothing.
std::string WhyNotPlainName(std::string_view name, bool windows_names);

}  // namespace kestrano

#endif  // KESTRANO_DOS_PLAIN_NAME_H_
