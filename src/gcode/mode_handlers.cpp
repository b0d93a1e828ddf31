// The G codes that only change the modal state: planes, units, distance and feed modes, the
// fixture offsets, the spindle speed, and the codes that are refused.
#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

namespace {

// Shared ending of the refused G codes: it leaves the modal state alone, sets the operator's text
// and returns Problem.
ResultCode Refuse(ExecutorParts& parts, const char* text) {
  parts.problem.Set(text);
  return ResultCode::Problem;
}

ResultCode SetPlane(ExecutorParts& parts, Plane plane) {
  parts.modal.plane = plane;
  return ResultCode::Ok;
}

// Stores the choice before refreshing, so that a status display showing the units has the new
// ones. Only the flag changes here; no stored position or offset is converted.
ResultCode SetUnits(ExecutorParts& parts, bool imperial) {
  parts.modal.WorkInImperialSystem = imperial;
  parts.op.RefreshStatus();
  return ResultCode::Ok;
}

// Fixture 0 means no fixture offset. The number must be stored before ApplyOffsets, which receives
// nothing but parts and so can learn the new fixture only from the modal state.
ResultCode SelectFixture(ExecutorParts& parts, int fixture) {
  parts.modal.fixture_in_use = static_cast<std::int16_t>(fixture);
  ApplyOffsets(parts);
  return ResultCode::Ok;
}

}  // namespace

ResultCode RefuseG16(ExecutorParts& parts) {
  return Refuse(parts,
                "Sorry, G16 is no longer supported.|  Contact author if you need this code,| or use a "
                "prior version of Moltrane.");
}
ResultCode RefuseG72(ExecutorParts& parts) {
  return Refuse(parts, "G72 (helical CW) is no longer supported.|  Use G02 with a third axis callout.");
}
ResultCode RefuseG73(ExecutorParts& parts) {
  return Refuse(parts, "G73 (helical CCW) is no longer supported.|  Use G03 with a third axis callout.");
}

ResultCode PlaneXY(ExecutorParts& parts) { return SetPlane(parts, Plane::XY); }
ResultCode PlaneXZ(ExecutorParts& parts) { return SetPlane(parts, Plane::XZ); }
ResultCode PlaneYZ(ExecutorParts& parts) { return SetPlane(parts, Plane::YZ); }
ResultCode InchUnits(ExecutorParts& parts) { return SetUnits(parts, true); }
ResultCode MillimetreUnits(ExecutorParts& parts) { return SetUnits(parts, false); }

ResultCode FixtureOffsetOff(ExecutorParts& parts) { return SelectFixture(parts, 0); }
ResultCode Fixture1(ExecutorParts& parts) { return SelectFixture(parts, 1); }
ResultCode Fixture2(ExecutorParts& parts) { return SelectFixture(parts, 2); }
ResultCode Fixture3(ExecutorParts& parts) { return SelectFixture(parts, 3); }
ResultCode Fixture4(ExecutorParts& parts) { return SelectFixture(parts, 4); }
ResultCode Fixture5(ExecutorParts& parts) { return SelectFixture(parts, 5); }
ResultCode Fixture6(ExecutorParts& parts) { return SelectFixture(parts, 6); }

// Affects the blocks that follow through the modal flag: Arc, for one, copies it into its request
// and halves a diameter X only while it is false.
ResultCode Absolute(ExecutorParts& parts) {
  parts.modal.incremental = false;
  return ResultCode::Ok;
}
ResultCode Incremental(ExecutorParts& parts) {
  parts.modal.incremental = true;
  return ResultCode::Ok;
}

// Only records the mode; no feed word is looked for here. The feed and arc moves make their own
// check through FeedOrFail.
ResultCode InverseTimeFeed(ExecutorParts& parts) {
  parts.modal.feed_mode = FeedMode::InverseTime;
  return ResultCode::Ok;
}
ResultCode FeedPerMinute(ExecutorParts& parts) {
  parts.modal.feed_mode = FeedMode::PerMinute;
  return ResultCode::Ok;
}

// The mode is stored first and stays G95 on each way out, including a failed S word and the
// warning below.
ResultCode FeedPerRevolution(ExecutorParts& parts) {
  parts.modal.feed_mode = FeedMode::PerRevolution;
  if (HasWord(parts.block, 'S')) {
    if (ResultCode r = SpeedWord(parts); r != ResultCode::Ok) return r;
  }
  // Tested after the S word has been handled, so a speed given in the same block counts. At 0 the
  // feed per revolution has no speed to work from, hence the warning.
  if (parts.modal.spindle_speed > 0) return ResultCode::Ok;
  parts.problem.Set("Set the S word to the spindle speed in rpm when in G95.");
  return ResultCode::Warning;
}

// Without an S word there is nothing to set, so this is a Problem; G95 can instead make do with a
// speed set earlier.
ResultCode SetSpindleSpeed(ExecutorParts& parts) {
  if (HasWord(parts.block, 'S')) return SpeedWord(parts);
  parts.problem.Set("S word required for G97 (set spindle speed).");
  return ResultCode::Problem;
}

}  // namespace moltrane
