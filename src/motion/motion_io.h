#pragma once
// What the motion loops need from the machine's clock, ports and drives. The loops take it as a
// template parameter, so a step is a direct call into the port images, never a virtual one.
// The production binding wraps the time base, the port bank and the axis drive; tests bind a
// simulated machine on the virtual clock.
#include <concepts>
#include <cstdint>

namespace moltrane {

template <class Io>
concept MotionIo = requires(Io io, const Io cio, int axis, int dir, int line, std::int32_t n,
                            std::int16_t width, bool flag) {
  io.ReadTime();                                  // advances TimeNow, may raise ServiceDue
  { cio.TimeNow() } -> std::convertible_to<double>;  // ticks
  { cio.ServiceDue() } -> std::convertible_to<bool>;
  io.ClearServiceDue();
  io.DelayTicks(n);
  io.DelayMs(n);
  io.PrepareStep(axis, dir);  // axis 1..8, dir +1 or -1; port images only
  io.WritePulse();
  io.WriteOutputs();
  { cio.StepPulseWidth() } -> std::convertible_to<std::int16_t>;
  io.SetStepPulseWidth(width);
  io.ReadInputs();
  { cio.LineActive(line) } -> std::convertible_to<bool>;  // from the last ReadInputs
  // The stop inputs the running move watches: always the emergency stop, the limit switches
  // when `limits`, the home switches when `homes`.
  io.SetActiveStopMask(flag, flag);
  { cio.StopInputActive() } -> std::convertible_to<bool>;
  { cio.MeanReadLatency() } -> std::convertible_to<double>;  // ticks
  // The take-up decision for an axis about to move in `dir`; records the direction.
  { io.BacklashSteps(axis, dir) } -> std::convertible_to<std::int32_t>;
  io.SetLine(line, flag);  // an output line; nothing during dry verification
};

}  // namespace moltrane
