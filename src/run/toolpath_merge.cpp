/*
 * Holds back one straight feed and stretches it for as long as the moves that follow keep to its
 * line. Take either extends the held run or flushes it to the next sink and starts again, so moves
 * leave in the order they came. The last run stays held until Flush is called, which has to happen
 * at the end of the path.
 */
#include "run/toolpath_merge.h"

#include <cmath>

namespace moltrane {

ToolpathMerge::ToolpathMerge(ToolpathSink& next, int axes, std::function<double()> tolerance)
    : next_(next), axes_(axes), tolerance_(std::move(tolerance)) {}

// Every point held and the run's present end, seen from the run's start towards the new end:
// each within `tolerance` of that line and no point behind the one before it.
bool ToolpathMerge::Extends(const ToolpathMove& move, double tolerance) const {
  const auto n = static_cast<std::size_t>(axes_);
  for (std::size_t i = 0; i < n; ++i) {
    // A gap between the moves ends the run.
    if (std::fabs(move.start[i] - run_.end[i]) > tolerance) return false;
  }
  double length_squared = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = move.end[i] - run_.start[i];
    length_squared += d * d;
  }
  const double length = std::sqrt(length_squared);
  if (length <= tolerance) return false;  // a run that comes back to its start is no line
  const auto check = [&](const AxisReals& point, double& along_before) {
    // Distance of the point along the line, by projection; the foot below is the line's nearest
    // point to it.
    double along = 0;
    for (std::size_t i = 0; i < n; ++i) along += (point[i] - run_.start[i]) * (move.end[i] - run_.start[i]);
    along /= length;
    if (along < along_before - tolerance || along > length + tolerance) return false;
    double off_squared = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double foot = run_.start[i] + (move.end[i] - run_.start[i]) * (along / length);
      off_squared += (point[i] - foot) * (point[i] - foot);
    }
    // Keeping the furthest point reached stops small steps back, each within the tolerance, from
    // adding up.
    along_before = std::max(along_before, along);
    return off_squared <= tolerance * tolerance;
  };
  double along = -tolerance;
  for (std::size_t k = 0; k < between_count_; ++k) {
    if (!check(between_[k], along)) return false;
  }
  return check(run_.end, along);
}

ResultCode ToolpathMerge::Take(const ToolpathMove& move, ProblemText& problem) {
  const bool straight_feed = move.kind == MoveKind::Feed && !move.is_arc;
  // A full buffer ends the run too, so at most 33 moves become one.
  if (held_ && straight_feed && between_count_ < kHeldPoints && Extends(move, tolerance_())) {
    // The old end becomes a point between, since each later extension tilts the line and must
    // check it again.
    between_[between_count_++] = run_.end;
    run_.end = move.end;
    return ResultCode::Ok;
  }
  if (const ResultCode flushed = Flush(problem); flushed != ResultCode::Ok) return flushed;
  if (!straight_feed) return next_.Take(move, problem);
  run_ = move;
  held_ = true;
  return ResultCode::Ok;
}

ResultCode ToolpathMerge::Flush(ProblemText& problem) {
  if (!held_) return ResultCode::Ok;
  // Cleared before the run is handed on, so that a sink that fails is not given it twice.
  held_ = false;
  between_count_ = 0;
  return next_.Take(run_, problem);
}

}  // namespace moltrane
