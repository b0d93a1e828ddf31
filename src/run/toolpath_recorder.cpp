/*
 * Brackets each move with the commanded position before and after it and gives the pair to the
 * sink. The sink is reached only after the inner motion has succeeded, and its result becomes the
 * result of the move, so a sink that fails stops the caller as a failed move would.
 */
#include "run/toolpath_recorder.h"

#include <string>

#include "motion/arc_geometry.h"

namespace moltrane {

ToolpathRecorder::ToolpathRecorder(HandlerMotion& inner, const MachineConfig& config, const MachineState& state,
                                   std::function<AxisReals()> program_offsets, ToolpathSink& sink,
                                   ProblemText& problem)
    : MotionInFront(inner),
      config_(config),
      state_(state),
      program_offsets_(std::move(program_offsets)),
      sink_(sink),
      problem_(problem) {}

ResultCode ToolpathRecorder::Hand(ResultCode moved, ToolpathMove& move) {
  if (moved != ResultCode::Ok) return moved;
  // The end is where the motion left the commanded position, not the target that was asked for.
  move.end = state_.CommandedPosition;
  return sink_.Take(move, problem_);
}

ResultCode ToolpathRecorder::MoveTo(const AxisReals& target, std::uint16_t flags) {
  ToolpathMove move;
  move.kind = KindOfFlags(flags);
  // Read before the inner call, which changes it.
  move.start = state_.CommandedPosition;
  const ResultCode moved = inner_.MoveTo(target, flags);
  if (move.kind == MoveKind::Home) return moved;
  return Hand(moved, move);
}

// The circle is worked out as the arc's own motion does, from the program position before it;
// the offsets between program and machine coordinates shift its centre.
ResultCode ToolpathRecorder::MoveArc(const ArcRequest& request) {
  ToolpathMove move;
  move.kind = MoveKind::Arc;
  move.is_arc = true;
  move.start = state_.CommandedPosition;
  ArcGeometry g;
  std::string message;
  // Must come before the inner call as well: the arc starts from the program position that the
  // motion is about to change.
  const bool known = ArcGeometryFor(config_, request, state_.ProgramPosition, g, message);
  const ResultCode moved = inner_.MoveArc(request);
  if (moved != ResultCode::Ok || !known) return moved;
  const AxisReals offsets = program_offsets_();
  const auto offset = [&](int axis) { return offsets[static_cast<std::size_t>(axis - 1)]; };
  ToolpathArc& arc = move.arc;
  arc.plane = request.plane;
  arc.first = g.first;
  arc.second = g.second;
  arc.third = g.third;
  arc.direction = request.direction;
  arc.radius = g.radius;
  arc.start_angle = g.start_angle;
  arc.sweep = g.sweep;
  arc.helix = g.third != 0 ? g.dz : 0;
  // Machine position is program position less the offset: a centre at program 5, with machine zero
  // at program -20, lies at machine 25.
  arc.centre_first = g.centre_first - offset(g.first);
  arc.centre_second = g.centre_second - offset(g.second);
  return Hand(moved, move);
}

}  // namespace moltrane
