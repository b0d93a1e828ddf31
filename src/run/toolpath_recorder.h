#pragma once
// The toolpath of a run: sits in front of the machine's motion, passes every call on and hands
// each move that succeeded to a sink, with the commanded positions it ran between. Homing moves
// are left out: they run to search targets, and the position they leave is set afterwards.
#include <functional>

#include "config/machine_config.h"
#include "gcode/motion_in_front.h"
#include "run/toolpath_move.h"

namespace moltrane {

class ToolpathRecorder final : public MotionInFront {
 public:
  // `program_offsets`: the program position of machine zero, by the offsets in use.
  ToolpathRecorder(HandlerMotion& inner, const MachineConfig& config, const MachineState& state,
                   std::function<AxisReals()> program_offsets, ToolpathSink& sink, ProblemText& problem);

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;

 private:
  ResultCode Hand(ResultCode moved, ToolpathMove& move);

  const MachineConfig& config_;
  const MachineState& state_;
  std::function<AxisReals()> program_offsets_;
  ToolpathSink& sink_;
  ProblemText& problem_;
};

}  // namespace moltrane
