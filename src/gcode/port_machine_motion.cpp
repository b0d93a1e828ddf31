/*
 * Runs moves on the port io and context the object holds.
 */
#include "gcode/port_machine_motion.h"

#include "motion/move_arc.h"
#include "motion/move_to.h"

namespace moltrane {

ResultCode PortMachineMotion::MoveTo(const AxisReals& target, std::uint16_t flags) {
  return moltrane::MoveTo(io_, ctx_, target, flags);
}

ResultCode PortMachineMotion::MoveArc(const ArcRequest& request) {
  return moltrane::MoveArc(io_, ctx_, request);
}

double PortMachineMotion::ReadSeconds() {
  // The time is read before TimeNow is asked; the division turns ticks into seconds.
  io_.ReadTime();
  return io_.TimeNow() / TicksPerSecond;
}

}  // namespace moltrane
