#include "run/run_driver.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "base/failure.h"
#include "base/printable_text.h"
#include "console/console.h"
#include "platform/platform.h"
#include "run/area_lines.h"
#include "run/area_step.h"
#include "run/banner.h"
#include "run/exit_status.h"
#include "run/fatal_stop.h"
#include "run/stage_marker.h"
#include "run/word_hints.h"

namespace kestrano {
namespace {

// What a failure that escaped the failure handler says of itself, for the
// report of the fatal stop.
std::string FatalReason(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& failure) {
    return failure.what();  // a FatalFailure among them
  } catch (...) {
    return "unknown internal error";
  }
}

}  // namespace

RunDriver::RunDriver(Platform& platform, Console& console)
    : platform_(platform),
      console_(console),
      hand_over_(platform, console),
      handler_(console) {}

int RunDriver::Run() {
  std::string reason;
  try {
    return RunGuardedAgainstFatal();
  } catch (...) {
    reason = FatalReason(std::current_exception());
  }
  values_.database.reset();
  return FatalStop(platform_, &console_, reason, where_);
}

int RunDriver::RunGuardedAgainstFatal() {
  // Step 1: from here on every failure goes to the failure handler.
  handler_.Install();

  Next next = Next::kEnd;
  std::optional<Continuation> failed = Guarded([&] { next = StartRun(); });
  if (failed) {
    // No or short configuration, no database, a bad area number.
    AtLeast(kExitStoppedBeforeFirstArea);
    next = *failed == Continuation::kFinishStep ? Next::kFinishStep : Next::kEnd;
  }

  if (next == Next::kAreaLoop) next = AreaLoop();

  if (next == Next::kCloseDatabase) {
    CloseAreaDatabase();
    next = Next::kFinishStep;
  }

  // A failure in the finish step is reported once, as a failure of the
  // board root, and the run then ends: it never enters the finish step
  // again.
  if (next == Next::kFinishStep && !GuardedFinishStep()) AtLeast(kExitAreaFailed);

  platform_.SetRunPlace("at the end");
  return End();
}

RunDriver::Next RunDriver::StartRun() {
  // Step 2: an empty command line shows the usage screen, and that is all.
  where_ = "taking the command line";
  std::string text = CommandLineText(platform_.CommandTail());
  if (text.empty()) {
    where_ = "showing the usage screen";
    ShowUsage(console_);
    return Next::kEnd;
  }

  // Step 3.
  values_.arg_words = SplitWords(text, 2);
  platform_.SetRunPlace("before the first area");

  // Step 4.
  where_ = "printing the banner";
  PrintBanner(console_);

  // Step 5.
  where_ = "reading the configuration";
  values_.stage_marker = kStageNoConfig;
  values_.configuration = ReadConfiguration(platform_);

  // Step 6: the words become area numbers with the database already open,
  // since ALL asks it for its record count.
  where_ = "opening the area database";
  values_.stage_marker = kStageNoFareaDat;
  values_.database.emplace(
      AreaDatabase::Open(platform_, values_.configuration.board_root));
  where_ = "working out the area range";
  values_.range = ComputeAreaRange(values_.arg_words, *values_.database);
  // What the run makes of a range written as one word ("5-12") is said;
  // the run goes on with it as it reads.
  if (std::optional<std::string> hint = RangeSlipHint(values_.arg_words))
    hand_over_.Report(*hint);

  // Step 7.
  values_.stage_marker = kStageNonNumeric;
  return Next::kAreaLoop;
}

RunDriver::Next RunDriver::AreaLoop() {
  // Step 8: the limit is taken once.  The counter is wider than an area
  // number, so the loop ends after area 32767.
  where_ = "the area loop";
  values_.area_limit = values_.range.last;
  // A first word that is no number ("HELP", "-H") reads as area 0, whose
  // record read fails: the line on standard error says so.
  std::optional<std::string> not_a_number;
  if (values_.range.first <= 0) not_a_number = NotANumberHint(values_.arg_words);
  for (int32_t area = values_.range.first; area <= values_.area_limit;
       ++area /* step 9, the next-area step */) {
    values_.area_number = static_cast<int16_t>(area);
    where_ = "the per-area step";
    std::string place = "area " + std::to_string(area);
    platform_.SetRunPlace(place);
    std::optional<Continuation> failed = Guarded(
        [&] {
          try {
            if (!RunAreaStep(values_, platform_, console_, hand_over_))
              AtLeast(kExitAreaFailed);  // a command did not succeed
          } catch (const Failure&) {
            if (area == values_.range.first && not_a_number)
              throw Failure(*not_a_number);
            throw;
          }
        },
        place);
    if (!failed) continue;
    if (*failed == Continuation::kNextAreaStep) {
      AtLeast(kExitAreaFailed);  // the area failed
      continue;
    }
    // The first record read failed ("Non Numeric"): no area was visited.
    // The database is then closed by the end, not by step 10.
    AtLeast(kExitStoppedBeforeFirstArea);
    return *failed == Continuation::kFinishStep ? Next::kFinishStep
                                                : Next::kEnd;
  }
  return Next::kCloseDatabase;
}

void RunDriver::CloseAreaDatabase() {
  // Step 10.  Closing a file opened for reading cannot fail the run.
  where_ = "closing the area database";
  if (values_.database) values_.database->Close();
}

bool RunDriver::GuardedFinishStep() {
  platform_.SetRunPlace("back to the board root");
  const std::string& board_root = values_.configuration.board_root;
  try {
    FinishStep();
    return true;
  } catch (const Failure& failure) {
    where_ = "the failure handler";
    // What failed is the board root, line 1 of the configuration, and the
    // console says so rather than naming an area's list file.
    hand_over_.Report("back to the board root " + BoardText(board_root) +
                      " (line 1 of KESTRANO.CFG): " + failure.what());
    handler_.HandleBoardRoot(board_root);
    return false;
  }
}

void RunDriver::FinishStep() {
  // Step 11: back to the board root.  A drive command that is not a drive
  // letter and a colon is passed over, never run as a command.
  where_ = "returning to the board root";
  const std::string& board_root = values_.configuration.board_root;
  std::string root_drive_command = DriveCommand(board_root);
  std::string root_directory_command = DirectoryCommand(board_root);
  if (IsDriveChange(root_drive_command)) hand_over_.HandOver(root_drive_command);
  hand_over_.HandOver(root_directory_command);
}

int RunDriver::End() {
  // Step 12: close what is still open; no output, no colour.
  where_ = "the end";
  values_.database.reset();
  return exit_status_;
}

std::optional<Continuation> RunDriver::Guarded(
    const std::function<void()>& step, const std::string& context) {
  try {
    step();
    return std::nullopt;
  } catch (const Failure& failure) {
    where_ = "the failure handler";
    // Why, for the sysop; the console's message tells only the stage.
    hand_over_.Report(context.empty() ? failure.what()
                                      : context + ": " + failure.what());
    return handler_.Handle(values_.stage_marker, values_.current_list_file);
  }
}

void RunDriver::AtLeast(int status) {
  if (status > exit_status_) exit_status_ = status;
}

}  // namespace kestrano
