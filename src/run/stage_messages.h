// What the failure handler prints for each stage of the run, as the DOS
// program printed it, for the handler and for kestrano-areas, which tells
// which of them a run would show.
#ifndef KESTRANO_RUN_STAGE_MESSAGES_H_
#define KESTRANO_RUN_STAGE_MESSAGES_H_

namespace kestrano {

// "No Config", then a second line.
inline constexpr char kNoConfigMessage[] = "File Not Found - KESTRANO.CFG";
inline constexpr char kNoConfigSecondLine[] =
    "Kestrano.Exe and Kestrano.Cfg must be in the same Directory!";
// "No Farea.Dat".
inline constexpr char kNoFareaDatMessage[] = "File Not Found - FAREA.DAT";
// "Non Numeric".
inline constexpr char kNonNumericMessage[] =
    "ERROR - Non Numeric Value entered on command line!";
// "No Directory": this, then the current list-file name.
inline constexpr char kFileNotFound[] = "File Not Found - ";

}  // namespace kestrano

#endif  // KESTRANO_RUN_STAGE_MESSAGES_H_
