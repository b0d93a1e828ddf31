#pragma once
// JogStep: the stepping primitive of continuous jog. Each call steps the axis when its next step
// is due, ramping from the start speed to the jog speed while the key is held and back down
// after it is released.
#include <algorithm>
#include <cstdint>

#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/move_flags.h"
#include "motion/move_to.h"

namespace moltrane {

enum class JogAction : std::uint8_t { Stop = 0, KeyHeld = 1, KeyReleased = 2 };

struct JogState {
  bool jogging = false;
  double speed_hz = 0;
  double next_due_ticks = 0;
  bool update_position = true;  // the jog's position-update flag
  ResultCode first_step_result = ResultCode::Ok;
};

namespace detail {

inline double JogRate(double hz) { return hz > 0 ? hz : kLowestStepRate_hz; }

template <MotionIo Io>
void JogOneStep(Io& io, MotionContext& ctx, JogState& jog, int axis, int dir) {
  io.SetStepPulseWidth(0);
  io.PrepareStep(axis, dir);
  io.WritePulse();
  io.DelayTicks(io.StepPulseWidth());
  io.WriteOutputs();
  if (jog.update_position)
    ctx.state.MachinePosition[axis - 1] += dir * ctx.config.Axis(axis).StepIncrement;
}

}  // namespace detail

// True while the jog goes on.
template <MotionIo Io>
bool JogStep(Io& io, MotionContext& ctx, JogState& jog, int axis, int dir, bool fast,
             bool watch_limits, JogAction action) {
  const AxisConfig& a = ctx.config.Axis(axis);
  const double target = detail::JogRate(fast ? a.Fast_Jog : a.Slow_Jog);
  if (watch_limits) {
    io.ReadInputs();
    if (io.StopInputActive()) action = JogAction::Stop;
  }
  switch (action) {
    case JogAction::Stop:
      jog.speed_hz = 0;
      jog.jogging = false;
      return false;
    case JogAction::KeyHeld:
      if (!jog.jogging) {
        jog.jogging = true;
        AxisReals to = ctx.state.ProgramPosition;
        to[axis - 1] += dir * a.StepIncrement;
        const std::uint16_t flags = move_flags::kNoPositionUpdate | move_flags::kRapid |
                                    (watch_limits ? 0 : move_flags::kIgnoreLimits);
        jog.first_step_result = MoveTo(io, ctx, to, flags);
        ctx.op.RefreshStatus();
        io.ReadTime();
        // A first step that did not complete (a limit, an abort) is not counted.
        if (jog.update_position && jog.first_step_result == ResultCode::Ok)
          ctx.state.MachinePosition[axis - 1] += dir * a.StepIncrement;
        jog.speed_hz = jog.speed_hz > a.StartSpeed ? detail::JogRate(a.StartSpeed) : detail::JogRate(a.Slow_Jog);
        jog.next_due_ticks = io.TimeNow() + kTicksPerSecond / jog.speed_hz;
        return true;
      }
      io.ReadTime();
      if (io.TimeNow() >= jog.next_due_ticks) {
        detail::JogOneStep(io, ctx, jog, axis, dir);
        if (jog.speed_hz <= target)
          jog.speed_hz = std::min(target, jog.speed_hz + a.Acceleration / jog.speed_hz);
        else
          jog.speed_hz = std::max(target, jog.speed_hz - a.Acceleration / jog.speed_hz);
        jog.next_due_ticks += kTicksPerSecond / jog.speed_hz;
      }
      return true;
    case JogAction::KeyReleased:
      if (!jog.jogging || jog.speed_hz < detail::JogRate(a.StartSpeed)) {
        jog.jogging = false;
        return false;
      }
      io.ReadTime();
      if (io.TimeNow() >= jog.next_due_ticks) {
        detail::JogOneStep(io, ctx, jog, axis, dir);
        const double slower = jog.speed_hz - a.Acceleration / jog.speed_hz;
        if (slower < detail::JogRate(a.StartSpeed)) {  // stopped: the next call ends the jog
          jog.speed_hz = 0;
          jog.jogging = false;
          return true;
        }
        jog.speed_hz = slower;
        jog.next_due_ticks += kTicksPerSecond / jog.speed_hz;
      }
      return true;
  }
  return false;
}

}  // namespace moltrane
