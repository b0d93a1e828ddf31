#pragma once
// The spindle speed from its index pulse (one per revolution), and the synchronised move's
// corrections at each further pulse.
#include <cstdint>
#include <string>

#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/step_plan.h"
#include "report/result_code.h"

namespace moltrane {

constexpr double kLowestSpindleRpm = 12;
constexpr double kHighestSpindleRpm = 5000;
constexpr double kIndexTimeout_s = 60 / kLowestSpindleRpm;
constexpr double kShortestRevolution_s = 60 / kHighestSpindleRpm;

inline const char* kIndexNotDefined = "Spindle index channel not defined.";
inline const char* kIndexTimedOut =
    "Timed out waiting for index pulse.|Apparent spindle speed less than 12 rpm.";
inline const char* kSpindleTooFast = "Apparent spindle speed greater than 5000 rpm.";

inline std::string CannotKeepUpText(char designator) {
  return std::string("Axis ") + designator + " cannot keep up as commanded.";
}

namespace detail {
enum class IndexWait : std::uint8_t { Seen, TimedOut, Shutdown };

// Waits until the index line reads `active`, or the deadline passes.
template <MotionIo Io>
IndexWait WaitForIndex(Io& io, const ShutdownRequest& shutdown, bool active, double deadline) {
  for (;;) {
    io.ReadInputs();
    io.ReadTime();
    if (io.LineActive(io::kSpindleIndex) == active) return IndexWait::Seen;
    if (io.TimeNow() > deadline) return IndexWait::TimedOut;
    if (shutdown.Requested()) return IndexWait::Shutdown;
    // A virtual clock goes on to the first pass that can end the wait.
    if constexpr (requires { io.SkipWhileInputsSteady(deadline); }) io.SkipWhileInputsSteady(deadline);
  }
}

// One revolution: the line becomes active, then inactive.
template <MotionIo Io>
IndexWait WaitForRevolution(Io& io, const ShutdownRequest& shutdown, double deadline) {
  IndexWait wait = WaitForIndex(io, shutdown, true, deadline);
  if (wait != IndexWait::Seen) return wait;
  return WaitForIndex(io, shutdown, false, deadline);
}
}  // namespace detail

// Measures the spindle speed into the modal S: Ok, or Problem with the message set. Dry
// verification measures nothing and leaves S as it is.
template <MotionIo Io>
ResultCode MeasureSpindle(Io& io, MotionContext& ctx) {
  using detail::IndexWait;
  if (ctx.run.DryVerify()) return ResultCode::Ok;
  if (!ctx.config.Line(io::kSpindleIndex).Enabled) {
    ctx.problem.Set(kIndexNotDefined);
    return ResultCode::Problem;
  }
  auto fail = [&](IndexWait wait) {
    ctx.problem.Set(wait == IndexWait::Shutdown ? "User aborted motion" : kIndexTimedOut);
    return ResultCode::Problem;
  };
  io.ReadTime();
  IndexWait wait =
      detail::WaitForRevolution(io, ctx.shutdown, io.TimeNow() + kIndexTimeout_s * kTicksPerSecond);
  if (wait != IndexWait::Seen) return fail(wait);
  const double t0 = io.TimeNow();
  const double deadline = t0 + kIndexTimeout_s * kTicksPerSecond;
  int count = 0;
  double elapsed_s = 0;
  do {
    wait = detail::WaitForRevolution(io, ctx.shutdown, deadline);
    if (wait != IndexWait::Seen) return fail(wait);
    ++count;
    elapsed_s = (io.TimeNow() - t0) / kTicksPerSecond;
  } while (elapsed_s <= 0.5);
  const double period_s = elapsed_s / count;
  if (period_s < kShortestRevolution_s) {
    ctx.problem.Set(kSpindleTooFast);
    return ResultCode::Problem;
  }
  ctx.modal.spindle_speed = 60 / period_s;
  ctx.op.RefreshStatus();
  return ResultCode::Ok;
}

}  // namespace moltrane
