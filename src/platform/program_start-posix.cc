// Which lines start a program, told before the line is handed over.
#include "platform/dos_line.h"
#include "platform/posix_platform.h"

namespace kestrano {

bool PosixPlatform::StartsProgram(const CommandRequest& request) {
  return MayStartProgram(ParseLine(request.line, request.literal_from).action,
                         comspec_ != nullptr);
}

}  // namespace kestrano
