#pragma once
// The handlers' motion bound to the real motion layer: MoveTo and MoveArc on the time base, the
// port bank and the axis drive.
#include "gcode/machine_motion.h"
#include "motion/motion_context.h"
#include "motion/port_motion_io.h"

namespace moltrane {

class PortMachineMotion final : public MachineMotion {
 public:
  PortMachineMotion(PortMotionIo io, MotionContext context) : io_(io), ctx_(context) {}

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;
  double ReadSeconds() override;
  void ReadInputs() override { io_.ReadInputs(); }
  bool LineActive(int line) override { return io_.LineActive(line); }
  void SetLine(int line, bool on) override { io_.SetLine(line, on); }

  PortMotionIo& Io() { return io_; }
  MotionContext& Context() { return ctx_; }

 private:
  PortMotionIo io_;
  MotionContext ctx_;
};

}  // namespace moltrane
