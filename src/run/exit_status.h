// The exit statuses of kestrano, which kestrano-areas shares where they
// mean the same, so a script can read either.
#ifndef KESTRANO_RUN_EXIT_STATUS_H_
#define KESTRANO_RUN_EXIT_STATUS_H_

namespace kestrano {

// Every area of the range was visited and each of its commands succeeded
// (CD-ROM areas passed over and an empty range count as success); also the
// usage screen, --help and --version.  kestrano-areas: nothing flagged.
inline constexpr int kExitSuccess = 0;
// At least one area failed, or a command of an area did not succeed.
// kestrano-areas: at least one area flagged.
inline constexpr int kExitAreaFailed = 1;
// The run stopped before its first area: no or short configuration, no
// area database, an area number out of range or below 1.  kestrano-areas:
// the same, and wrong arguments.
inline constexpr int kExitStoppedBeforeFirstArea = 2;
// A fatal stop.
inline constexpr int kExitFatalStop = 255;

}  // namespace kestrano

#endif  // KESTRANO_RUN_EXIT_STATUS_H_
