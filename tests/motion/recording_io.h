#pragma once
// Wraps the motion loops' binding and records, per axis, the tick time of every step pulse it
// starts (direction set-ups, which are prepared but never pulsed, are not steps).
#include <array>
#include <vector>

#include "config/machine_config.h"
#include "motion/motion_io.h"

namespace moltrane::testing {

template <MotionIo Inner>
class RecordingIo {
 public:
  explicit RecordingIo(Inner& inner) : inner_(&inner) {}

  void ReadTime() { inner_->ReadTime(); }
  double TimeNow() const { return inner_->TimeNow(); }
  bool ServiceDue() const { return inner_->ServiceDue(); }
  void ClearServiceDue() { inner_->ClearServiceDue(); }
  void DelayTicks(std::int32_t n) { inner_->DelayTicks(n); }
  void DelayMs(std::int32_t ms) { inner_->DelayMs(ms); }
  double MeanReadLatency() const { return inner_->MeanReadLatency(); }
  void PrepareStep(int axis, int dir) {
    pending_[axis - 1] = true;
    inner_->PrepareStep(axis, dir);
  }
  void WritePulse() {
    for (int i = 0; i < kMaxAxes; ++i)
      if (pending_[i]) steps[i].push_back(inner_->TimeNow());
    inner_->WritePulse();
  }
  void WriteOutputs() {
    pending_.fill(false);
    inner_->WriteOutputs();
  }
  std::int16_t StepPulseWidth() const { return inner_->StepPulseWidth(); }
  void SetStepPulseWidth(std::int16_t width) { inner_->SetStepPulseWidth(width); }
  std::int32_t BacklashSteps(int axis, int dir) { return inner_->BacklashSteps(axis, dir); }
  void ReadInputs() { inner_->ReadInputs(); }
  bool LineActive(int line) const { return inner_->LineActive(line); }
  void SetLine(int line, bool on) { inner_->SetLine(line, on); }
  void SetActiveStopMask(bool limits, bool homes) { inner_->SetActiveStopMask(limits, homes); }
  bool StopInputActive() const { return inner_->StopInputActive(); }

  void Clear() {
    for (auto& s : steps) s.clear();
  }
  // The fastest mean rate over `window` consecutive intervals of an axis, steps per second.
  double TopRate(int axis, std::size_t window, double ticks_per_second) const {
    const auto& t = steps[axis - 1];
    double best = 0;
    for (std::size_t n = window; n < t.size(); ++n)
      best = std::max(best, window * ticks_per_second / (t[n] - t[n - window]));
    return best;
  }

  std::array<std::vector<double>, kMaxAxes> steps;

 private:
  Inner* inner_;
  std::array<bool, kMaxAxes> pending_{};
};

}  // namespace moltrane::testing
