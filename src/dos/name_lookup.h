// Names on a DOS board are case-blind, names on the host may not be.  One
// rule finds a DOS name in a host directory, for CD, DEL, the files the
// program opens and the list file a command gets: the name as written when
// it exists (even as a dangling link), else the first name in byte order
// that differs from it only in the case of a to z.
#ifndef KESTRANO_DOS_NAME_LOOKUP_H_
#define KESTRANO_DOS_NAME_LOOKUP_H_

#include <cstddef>
#include <optional>
#include <string>

#include "platform/host_files.h"

namespace kestrano {

// `name` in `host_directory` by that rule; nullopt when neither is there,
// or the name is empty or holds a '/' or a NUL.
std::optional<std::string> FindName(HostFiles& host,
                                    const std::string& host_directory,
                                    const std::string& name);

// The second half of that rule alone, for a caller that has found `name`
// missing as written: the first name in `host_directory` that differs from
// it only in the case of a to z; nullopt when none does, or the name holds
// a '/' or a NUL.
std::optional<std::string> FindNameInOtherCase(HostFiles& host,
                                               const std::string& host_directory,
                                               const std::string& name);

// `line` with its tail from `literal_from` (the list-file name) spelt as
// the working directory holds it, when it holds it under another case:
// the command then works on the list the board has instead of making a
// second one beside it.
std::string WithListFileOnDisk(HostFiles& host, const std::string& line,
                               size_t literal_from);

}  // namespace kestrano

#endif  // KESTRANO_DOS_NAME_LOOKUP_H_
