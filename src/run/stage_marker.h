// The values of StageMarker, which names the stage of the run for the
// failure handler.
#ifndef KESTRANO_RUN_STAGE_MARKER_H_
#define KESTRANO_RUN_STAGE_MARKER_H_

namespace kestrano {

inline constexpr char kStageNoConfig[] = "No Config";
inline constexpr char kStageNoFareaDat[] = "No Farea.Dat";
inline constexpr char kStageNonNumeric[] = "Non Numeric";
inline constexpr char kStageNoDirectory[] = "No Directory";

}  // namespace kestrano

#endif  // KESTRANO_RUN_STAGE_MARKER_H_
