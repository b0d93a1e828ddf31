#pragma once
// The handlers' motion bound to the real motion layer: MoveTo and MoveArc on the time base, the
// port bank and the axis drive.
#include "gcode/handler_motion.h"
#include "motion/motion_context.h"
#include "motion/port_motion_io.h"

namespace moltrane {

class PortHandlerMotion final : public HandlerMotion {
 public:
  PortHandlerMotion(PortMotionIo io, MotionContext context) : io_(io), ctx_(context) {}

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;
  double ReadSeconds() override;
  void ReadInputs() override { io_.ReadInputs(); }
  bool LineActive(int line) override { return io_.LineActive(line); }
  bool ReadLineActive(int line) override { return io_.ReadLineActive(line); }
  void SetLine(int line, bool on) override { io_.SetLine(line, on); }
  // The time base sleeps through a long wait instead of spinning, and ends it on a shut-down.
  void DelayMs(std::int32_t ms, const ShutdownRequest&) override { io_.DelayMs(ms); }
  void PollPause() override { io_.Clock().PollPause(); }
  ResultCode MeasureSpindle() override;
  void PollPauseUntil(double until_s) override { io_.Clock().PollPauseUntil(until_s * TicksPerSecond); }

  PortMotionIo& Io() { return io_; }
  MotionContext& Context() { return ctx_; }

 private:
  PortMotionIo io_;
  MotionContext ctx_;
};

}  // namespace moltrane
