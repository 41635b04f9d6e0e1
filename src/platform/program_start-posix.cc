// Which lines start a program, told before the line is handed over.
#include "platform/interpreter.h"
#include "platform/posix_platform.h"

namespace kestrano {

bool PosixPlatform::StartsProgram(const CommandRequest& request) {
  switch (ParseLine(request.line, request.literal_from).action) {
    case LineAction::kDriveChange:
    case LineAction::kChangeDirectory:
    case LineAction::kShowDirectory:
      return false;  // always carried out here
    case LineAction::kDelete:
      return comspec_ != nullptr;
    case LineAction::kCommand:
      break;
  }
  return true;
}

}  // namespace kestrano
