#pragma once
// The move list of a headless run: a CSV row for every move that succeeded, with the line it
// came from, its kind and the commanded position it left (machine coordinates, native units).
// It sits in front of the machine's motion and passes every call on.
#include <cstdio>
#include <functional>
#include <string>

#include "config/machine_config.h"
#include "gcode/handler_motion.h"

namespace moltrane {

class MoveList final : public HandlerMotion {
 public:
  // Writes the header "line,kind," and the axis designators. `current_line` names the line
  // being executed.
  MoveList(HandlerMotion& inner, std::FILE* out, const MachineConfig& config, const MachineState& state,
           std::function<long()> current_line);

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;
  double ReadSeconds() override { return inner_.ReadSeconds(); }
  void ReadInputs() override { inner_.ReadInputs(); }
  bool LineActive(int line) override { return inner_.LineActive(line); }
  void SetLine(int line, bool on) override { inner_.SetLine(line, on); }
  void DelayMs(std::int32_t ms, const ShutdownRequest& shutdown) override {
    inner_.DelayMs(ms, shutdown);
  }
  void PollPause() override { inner_.PollPause(); }
  void PollPauseUntil(double until_s) override { inner_.PollPauseUntil(until_s); }

 private:
  void Row(MoveKind kind);

  HandlerMotion& inner_;
  std::FILE* out_;
  const MachineConfig& config_;
  const MachineState& state_;
  std::function<long()> current_line_;
};

}  // namespace moltrane
