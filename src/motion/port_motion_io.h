#pragma once
// The motion loops' binding to the machine: the time base, the port bank and the axis drive.
// Every call is inline, so the step loop reaches the port images without a virtual call.
#include <cstdint>

#include "motion/axis_drive.h"
#include "motion/motion_io.h"
#include "motion/port_bank.h"
#include "motion/port_pins.h"
#include "motion/time_base.h"

namespace moltrane {

class PortMotionIo {
 public:
  PortMotionIo(TimeBase& time_base, PortBank& ports, AxisDrive& drive)
      : time_(&time_base), ports_(&ports), drive_(&drive) {}

  void ReadTime() { time_->ReadTime(); }
  double TimeNow() const { return time_->TimeNow; }
  bool ServiceDue() const { return time_->ServiceDue; }
  void ClearServiceDue() { time_->ServiceDue = false; }
  void DelayTicks(std::int32_t n) { time_->DelayTicks(n); }
  void DelayMs(std::int32_t ms) { time_->DelayMs(ms); }
  double MeanReadLatency() const { return time_->MeanReadLatency; }
  // The priority steps are timed at on real hardware; null or disabled on the simulated machine.
  RealTimeScheduling* StepTiming() const { return time_->realtime; }
  bool SkipsIdleReads() const { return time_->SkipsIdleReads(); }
  void SkipWhileInputsSteady(double deadline) { time_->SkipWhileInputsSteady(deadline); }
  void SkipIdleReads(double due, bool at_due = false, bool watches_inputs = false) {
    time_->SkipIdleReads(due, at_due, watches_inputs);
  }

  void PrepareStep(int axis, int dir) { drive_->PrepareStep(axis, dir); }
  void WritePulse() { drive_->WritePulse(); }
  void WriteOutputs() { drive_->WriteOutputs(); }
  std::int16_t StepPulseWidth() const { return drive_->StepPulseWidth; }
  void SetStepPulseWidth(std::int16_t width) { drive_->StepPulseWidth = width; }
  std::int32_t BacklashSteps(int axis, int dir) { return drive_->BacklashSteps(axis, dir); }

  void ReadInputs() { ports_->ReadInputs(); }
  bool LineActive(int line) const { return ports_->LineActive(line); }
  bool ReadLineActive(int line) { return ports_->ReadLineActive(line); }
  void SetLine(int line, bool on) { ports_->SetLine(line, on); }
  bool StopInputActive() const { return ports_->StopInputActive(); }
  void SetActiveStopMask(bool limits, bool homes) {
    for (int p = 1; p <= kPortCount; ++p) {
      PortState& port = ports_->Port(p);
      port.ActiveStopMask = static_cast<std::uint16_t>(
          port.EStopMask | (limits ? port.LimitStopMask : 0) | (homes ? port.HomeStopMask : 0));
    }
  }

  TimeBase& Clock() { return *time_; }
  PortBank& Ports() { return *ports_; }
  AxisDrive& Drive() { return *drive_; }

 private:
  TimeBase* time_;
  PortBank* ports_;
  AxisDrive* drive_;
};

static_assert(MotionIo<PortMotionIo>);

}  // namespace moltrane
