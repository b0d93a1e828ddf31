/*
 * Runs moves and the spindle measurement on the port io and context the object holds.
 */
#include "gcode/port_handler_motion.h"

#include "motion/machine_motion.h"

namespace moltrane {

ResultCode PortHandlerMotion::MoveTo(const AxisReals& target, std::uint16_t flags) {
  // Qualified because the member's own name hides the free function of the same name.
  return moltrane::MoveTo(io_, ctx_, target, flags);
}

ResultCode PortHandlerMotion::MoveArc(const ArcRequest& request) {
  return moltrane::MoveArc(io_, ctx_, request);
}

ResultCode PortHandlerMotion::MeasureSpindle() { return moltrane::MeasureSpindle(io_, ctx_); }

double PortHandlerMotion::ReadSeconds() {
  io_.ReadTime();
  return io_.TimeNow() / TicksPerSecond;
}

}  // namespace moltrane
