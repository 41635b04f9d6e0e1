// The run driver: the program's spine, from the command line to the end.
#ifndef KESTRANO_RUN_RUN_DRIVER_H_
#define KESTRANO_RUN_RUN_DRIVER_H_

#include <functional>
#include <optional>

#include "console/command_handover.h"
#include "run/failure_handler.h"
#include "run/run_values.h"

namespace kestrano {

class Console;
class Platform;

class RunDriver {
 public:
  RunDriver(Platform& platform, Console& console);

  // Runs the program once; returns the exit status (0, or 255 after a fatal
  // stop).
  int Run();

  // The values of the run, for tests to look at afterwards.
  const RunValues& values() const { return values_; }

 private:
  // Where the run goes next.
  enum class Next { kAreaLoop, kCloseDatabase, kFinishStep, kEnd };

  Next StartRun();   // steps 2 to 7
  Next AreaLoop();   // steps 8 and 9
  void CloseAreaDatabase();  // step 10
  void FinishStep();  // step 11
  int End();          // step 12

  // Runs one step; a Failure goes to the failure handler, whose
  // continuation is returned.  nullopt when the step ended normally.
  std::optional<Continuation> Guarded(const std::function<void()>& step);

  int RunGuardedAgainstFatal();

  Platform& platform_;
  Console& console_;
  CommandHandOver hand_over_;
  FailureHandler handler_;
  RunValues values_;
  const char* where_ = "start";  // where the run is, for a fatal stop
};

}  // namespace kestrano

#endif  // KESTRANO_RUN_RUN_DRIVER_H_
