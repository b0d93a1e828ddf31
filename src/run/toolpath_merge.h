#pragma once
// The streaming merge of a toolpath: straight feed moves that follow on one another along one
// line are handed on as one move. A run of moves is one line while every point between its ends
// lies within the tolerance of the line from its first start to its last end and the points
// come in order along it (a move that turns back is never folded into the one before).
// Memory is bounded: a run holds at most kHeldPoints points between its ends, then starts anew.
#include <array>
#include <cstddef>
#include <functional>

#include "run/toolpath_move.h"

namespace moltrane {

class ToolpathMerge final : public ToolpathSink {
 public:
  static constexpr std::size_t kHeldPoints = 32;

  // `tolerance` is asked at every move: it may grow as the drawing does. `axes` are the axes
  // compared (1..axes).
  ToolpathMerge(ToolpathSink& next, int axes, std::function<double()> tolerance);

  ResultCode Take(const ToolpathMove& move, ProblemText& problem) override;
  // Hands on the run still held.
  ResultCode Flush(ProblemText& problem);

 private:
  bool Extends(const ToolpathMove& move, double tolerance) const;

  ToolpathSink& next_;
  int axes_;
  std::function<double()> tolerance_;
  bool held_ = false;
  ToolpathMove run_;  // from the run's first start to its last end
  std::array<AxisReals, kHeldPoints> between_{};
  std::size_t between_count_ = 0;
};

}  // namespace moltrane
