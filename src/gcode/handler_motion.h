#pragma once
// What the G and M handlers ask of the machine: moves, arcs, the clock and the I/O lines. The
// handlers see only this, so a test can record the exact moves a cycle makes, the headless run
// can list them, and the production binding runs the real step loop (one virtual call per move,
// never per step).
#include <cstdint>

#include "motion/arc_geometry.h"
#include "motion/move_flags.h"
#include "motion/step_plan.h"
#include "platform/shutdown_request.h"
#include "report/result_code.h"

namespace moltrane {

// The kinds of move a move list names.
enum class MoveKind : std::uint8_t { Rapid, Feed, Arc, Home, Probe, Sync };

constexpr MoveKind KindOfFlags(std::uint16_t flags) {
  using namespace move_flags;
  if (Has(flags, kHomingBit)) return MoveKind::Home;
  if (Has(flags, kStopOnProbe)) return MoveKind::Probe;
  if (Has(flags, kSpindleSync)) return MoveKind::Sync;
  if (Has(flags, kRapid)) return MoveKind::Rapid;
  return MoveKind::Feed;
}

const char* MoveKindName(MoveKind kind);

class HandlerMotion {
 public:
  virtual ~HandlerMotion() = default;
  // A straight move to a target in program coordinates, native units (MoveTo).
  virtual ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) = 0;
  // An arc or helix from the words of the block (MoveArc).
  virtual ResultCode MoveArc(const ArcRequest& request) = 0;
  // Takes a reading of the time base; seconds since it started.
  virtual double ReadSeconds() = 0;
  virtual void ReadInputs() = 0;
  // Input line 18..40 as of the last ReadInputs.
  virtual bool LineActive(int line) = 0;
  // Reads input line 18..40 alone, where the binding can read less than every input.
  virtual bool ReadLineActive(int line) {
    ReadInputs();
    return LineActive(line);
  }
  // Output line 1..17 (nothing in dry verification or for a disabled line).
  virtual void SetLine(int line, bool on) = 0;
  // Waits `ms` milliseconds (dwells, the turret pulse); a shut-down request ends it. The
  // machine's binding sleeps on the time base; this default watches ReadSeconds.
  virtual void DelayMs(std::int32_t ms, const ShutdownRequest& shutdown) {
    const double start = ReadSeconds();
    while (ReadSeconds() - start < ms / 1000.0 && !shutdown.Requested()) {
    }
  }
  // The pause between two polls of a wait: PollPause about a millisecond (a wait on an input
  // line), PollPauseUntil up to `until_s` (ReadSeconds time) for a wait that only a key or its
  // own end can stop. The machine's binding pauses on the time base; these defaults only take
  // a reading.
  virtual void PollPause() { ReadSeconds(); }
  virtual void PollPauseUntil(double) { ReadSeconds(); }
  // M50: the spindle speed check against the index pulse.
  virtual ResultCode MeasureSpindle() = 0;
};

}  // namespace moltrane
