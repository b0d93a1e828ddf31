#pragma once
// The operations every handler uses to read its words: the feed and speed words, the axis
// targets, and the positions the offsets give.
#include "gcode/executor_parts.h"

namespace moltrane {

// The F word: feed := F in native units (as it is in inverse time), word deleted; 2 "Zero or
// negative feedrate" for F <= 0.
ResultCode FeedWord(ExecutorParts& parts);
// The S word: spindle speed := S rpm, word deleted, set on the speed controller.
ResultCode SpeedWord(ExecutorParts& parts);
// Fills `target` (program coordinates, native units) from the block's axis words: every
// configured axis whose letter has a word; an absolute X of a diameter lathe is halved.
void AxisTargets(const ExecutorParts& parts, AxisReals& target, bool incremental);
inline void AxisTargets(const ExecutorParts& parts, AxisReals& target) {
  AxisTargets(parts, target, parts.modal.incremental);
}

// The fixture and tool offsets in use per axis, native units: program = machine + offset.
AxisReals OffsetsInUse(const ExecutorParts& parts);
// ProgramPosition := MachinePosition with the offsets in use.
void ApplyOffsets(ExecutorParts& parts);
// ProgramPosition := CommandedPosition with the offsets in use.
void ProgramFromCommanded(ExecutorParts& parts);

// After a G word in absolute mode: angular axes' positions into 0 up to 360 degrees.
void BringRotaryIntoRange(ExecutorParts& parts);

// Whether the machine has an axis of that letter (1..NumberOfAxes, case ignored).
inline bool HasAxis(const ExecutorParts& parts, char letter) {
  return parts.config.AxisByLetter(letter) != 0;
}
// The first letter of a dialect setting, upper case; `fallback` when it is empty.
char DialectLetter(const std::string& setting, char fallback);
// A dwell word in ms: WordInt when `in_ms`, else WordReal x 1000 rounded; sign dropped.
std::int32_t DwellMs(const Block& block, char letter, bool in_ms);

}  // namespace moltrane

namespace moltrane {
// A dwell inside a cycle: in dry verification only added to the estimate; otherwise a wait on
// the time base that a shut-down request ends.
void WaitMs(ExecutorParts& parts, std::int32_t ms);
// A peck or step smaller than one step of its axis would never get anywhere: "Q word is less
// than one step of the axis.".
std::string LessThanAStep(char letter);
// FeedWord, with its failure reported as "Zero or negative feedrate".
ResultCode FeedOrFail(ExecutorParts& parts);
}  // namespace moltrane
