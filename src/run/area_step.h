// The per-area step: the body of the area loop.
#ifndef KESTRANO_RUN_AREA_STEP_H_
#define KESTRANO_RUN_AREA_STEP_H_

namespace kestrano {

class CommandHandOver;
class Console;
class Platform;
struct RunValues;

// Visits area `values.area_number`: reads its record, skips a CD-ROM area,
// changes into the area's directory, reports it, runs the two configured
// commands and, with the purge switch on, deletes FILES.BK$ when both
// succeeded.  The commands run only on the drive the area's path names.
// Returns whether they did (a CD-ROM area: true); each one that did not
// gets a line on standard error.  A failure stops the step where it strikes
// (a Failure), with the run's values as they stand.
bool RunAreaStep(RunValues& values, Platform& platform, Console& console,
                 CommandHandOver& hand_over);

}  // namespace kestrano

#endif  // KESTRANO_RUN_AREA_STEP_H_
