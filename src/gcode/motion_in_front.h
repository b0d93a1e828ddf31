#pragma once
// Motion that sits in front of the machine's own and passes every call on, for the watchers of a
// run (the move list, the table check) that only look at the moves.
#include "gcode/handler_motion.h"

namespace moltrane {

class MotionInFront : public HandlerMotion {
 public:
  explicit MotionInFront(HandlerMotion& inner) : inner_(inner) {}

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override { return inner_.MoveTo(target, flags); }
  ResultCode MoveArc(const ArcRequest& request) override { return inner_.MoveArc(request); }
  double ReadSeconds() override { return inner_.ReadSeconds(); }
  void ReadInputs() override { inner_.ReadInputs(); }
  bool LineActive(int line) override { return inner_.LineActive(line); }
  bool ReadLineActive(int line) override { return inner_.ReadLineActive(line); }
  void SetLine(int line, bool on) override { inner_.SetLine(line, on); }
  void DelayMs(std::int32_t ms, const ShutdownRequest& shutdown) override { inner_.DelayMs(ms, shutdown); }
  void PollPause() override { inner_.PollPause(); }
  void PollPauseUntil(double until_s) override { inner_.PollPauseUntil(until_s); }
  ResultCode MeasureSpindle() override { return inner_.MeasureSpindle(); }

 protected:
  HandlerMotion& inner_;
};

}  // namespace moltrane
