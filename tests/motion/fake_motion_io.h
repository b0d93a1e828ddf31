/*
 * Time moves only in ReadTime, by a fixed number of ticks, and the delays loop over it, so events
 * also fire during a wait. A step passes from PrepareStep into the pending directions, is recorded
 * by WritePulse and is cleared by WriteOutputs. Inputs are worked out from the current tick when
 * asked for.
 */
#pragma once
// A recording stand-in for the clock and the ports, on a virtual clock: every step is stamped
// with the tick it started at, inputs follow a function of time, and events (keys, switches,
// a shut-down) fire at given ticks. The step loop's timing is then checked exactly.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "config/machine_config.h"
#include "motion/motion_io.h"

namespace moltrane::testing {

struct StepRecord {
  int axis;
  int dir;
  double at_ticks;
};

class FakeMotionIo {
 public:
  // Keeps a pointer to the config, which must outlive this object and is changed by BacklashSteps.
  // ticks_per_read must be above zero, or a wait would not end.
  explicit FakeMotionIo(MachineConfig& config, double ticks_per_read = 4)
      : config_(&config), ticks_per_read_(ticks_per_read) {}

  void ReadTime() {
    now_ += ticks_per_read_;
    // Service falls due when the clock enters a new stretch of 65536 ticks: at 4 ticks a reading,
    // on reading 16384. It stays due until cleared.
    const auto wraps = static_cast<std::uint64_t>(now_ / 65536);
    if (wraps != wraps_) {
      wraps_ = wraps;
      service_due_ = true;
    }
    // Only the front event is looked at, so events must be added in order of time; an early one
    // behind a later one waits for it. The action is taken out before it runs, because it may add
    // events itself.
    while (!events_.empty() && events_.front().at <= now_) {
      auto action = std::move(events_.front().action);
      events_.erase(events_.begin());
      action();
    }
  }
  double TimeNow() const { return now_; }
  bool ServiceDue() const { return service_due_; }
  void ClearServiceDue() { service_due_ = false; }
  void DelayTicks(std::int32_t n) { Wait(std::abs(n)); }
  void DelayMs(std::int32_t ms) { Wait(std::abs(ms) * 0.001 * 1193179.9704); }
  double MeanReadLatency() const { return ticks_per_read_; }

  // The width only grows here, so the caller resets it between passes. Phase-driven axes do not
  // count.
  void PrepareStep(int axis, int dir) {
    pending_[axis - 1] = dir;
    const auto width = config_->Axis(axis).Pulsewidth;
    if (config_->Axis(axis).IsStepDir && width > pulse_width_) pulse_width_ = width;
  }
  // Leaves the directions pending: a second call before WriteOutputs would record the steps again.
  // WriteOutputs without a pulse, as in a direction set-up, records none.
  void WritePulse() {
    for (int i = 0; i < kMaxAxes; ++i)
      if (pending_[i] != 0) steps.push_back({i + 1, pending_[i], now_});
  }
  void WriteOutputs() { pending_.fill(0); }
  std::int16_t StepPulseWidth() const { return pulse_width_; }
  void SetStepPulseWidth(std::int16_t width) { pulse_width_ = width; }
  // Changes the recorded direction on each call, even when it returns 0.
  std::int32_t BacklashSteps(int axis, int dir) {
    AxisConfig& a = config_->Axis(axis);
    std::int32_t take_up = 0;
    if (a.LastBacklashDir != 0 && a.LastBacklashDir != dir && std::abs(a.Backlash) > 1e-6)
      take_up = static_cast<std::int32_t>(std::nearbyint(a.Backlash / a.StepIncrement)) * dir;
    a.LastBacklashDir = static_cast<std::int16_t>(dir);
    return take_up;
  }

  void ReadInputs() { ++input_reads; }
  // Without an input function, all lines read inactive.
  bool LineActive(int line) const {
    return config_->Line(line).Enabled && input && input(line, now_);
  }
  void SetLine(int line, bool on) { lines_set.push_back({line, on}); }
  void SetActiveStopMask(bool limits, bool homes) {
    watch_limits = limits;
    watch_homes = homes;
  }
  bool StopInputActive() const {
    if (LineActive(io::kEmergencyStop)) return true;
    if (watch_limits)
      for (int line : {io::kLimit1, io::kLimit2, io::kLimit3})
        if (LineActive(line)) return true;
    if (watch_homes)
      for (int axis = 1; axis <= config_->AxisCount(); ++axis)
        if (LineActive(io::kHomeSwitch1 + axis - 1)) return true;
    return false;
  }

  // An action at a tick time; events fire in the order they were added.
  void At(double ticks, std::function<void()> action) { events_.push_back({ticks, std::move(action)}); }

  // Steps of one axis, signed sum.
  long Net(int axis) const {
    long n = 0;
    for (const StepRecord& s : steps)
      if (s.axis == axis) n += s.dir;
    return n;
  }
  std::vector<double> Times(int axis) const {
    std::vector<double> t;
    for (const StepRecord& s : steps)
      if (s.axis == axis) t.push_back(s.at_ticks);
    return t;
  }

  std::vector<StepRecord> steps;
  std::function<bool(int line, double now)> input;
  std::vector<std::pair<int, bool>> lines_set;
  bool watch_limits = false;
  bool watch_homes = false;
  long input_reads = 0;

 private:
  struct Event {
    double at;
    std::function<void()> action;
  };
  // Ends on the first reading at or past the target: from tick 0 at 4 ticks a reading, a wait of 5
  // ends at 8.
  void Wait(double ticks) {
    const double target = now_ + ticks;
    while (now_ < target) ReadTime();
  }
  MachineConfig* config_;
  double ticks_per_read_;
  double now_ = 0;
  std::uint64_t wraps_ = 0;
  bool service_due_ = false;
  std::int16_t pulse_width_ = 0;
  std::array<int, kMaxAxes> pending_{};
  std::vector<Event> events_;
};

// Stops the build if this class no longer meets the interface the motion code asks for.
static_assert(MotionIo<FakeMotionIo>);

}  // namespace moltrane::testing
