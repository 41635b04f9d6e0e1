// The run driver: the program's spine, from the command line to the end.
#ifndef KESTRANO_RUN_RUN_DRIVER_H_
#define KESTRANO_RUN_RUN_DRIVER_H_

#include <functional>
#include <optional>
#include <string>

#include "run/command_handover.h"
#include "run/exit_status.h"
#include "run/failure_handler.h"
#include "run/run_values.h"

namespace kestrano {

class Console;
class Platform;

class RunDriver {
 public:
  RunDriver(Platform& platform, Console& console);

  // Runs the program once; returns the exit status (exit_status.h): 0 when
  // every area of the range was visited and each of its commands succeeded,
  // 1 when an area failed or a command of one did not succeed, 2 when the
  // run stopped before its first area, 255 after a fatal stop.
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
  // The finish step, its failure reported as the board root's; false when
  // it failed.
  bool GuardedFinishStep();
  int End();          // step 12

  // Runs one step; a Failure is reported in one line on standard error
  // (after `context`, when there is one: "area 7") and goes to the failure
  // handler, whose continuation is returned.  nullopt when the step ended
  // normally.
  std::optional<Continuation> Guarded(const std::function<void()>& step,
                                      const std::string& context = "");

  // The run ends with `status` at least (a worse outcome stays).
  void AtLeast(int status);

  int RunGuardedAgainstFatal();

  Platform& platform_;
  Console& console_;
  CommandHandOver hand_over_;
  FailureHandler handler_;
  RunValues values_;
  const char* where_ = "start";  // where the run is, for a fatal stop
  int exit_status_ = kExitSuccess;
};

}  // namespace kestrano

#endif  // KESTRANO_RUN_RUN_DRIVER_H_
