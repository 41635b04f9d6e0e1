// The keyboard, for the key prompt of a fatal stop.
#include "platform/posix_platform.h"

namespace kestrano {

void PosixPlatform::WaitForKey() {}

}  // namespace kestrano
