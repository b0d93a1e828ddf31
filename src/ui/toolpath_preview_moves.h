#pragma once
// The moves of the preview's opening pass, kept when they fit in a fixed budget, so that a
// zoom, a pan or a change of view draws them again at once instead of running the program
// again. A program with more moves keeps none and every picture takes a pass, as before:
// memory stays bounded however long the program is.
#include <cstddef>
#include <vector>

#include "run/toolpath_move.h"

namespace moltrane {

class PreviewMoves final : public ToolpathSink {
 public:
  // About 32 MB of moves: a CAM program of a hundred thousand moves and more.
  static constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;

  // Every move also goes on to `next`, whose answer it passes back.
  explicit PreviewMoves(ToolpathSink& next, std::size_t budget_bytes = kBudgetBytes);

  ResultCode Take(const ToolpathMove& move, ProblemText& problem) override;

  // True when every move of the pass was kept.
  bool Complete() const { return !overflowed_; }
  // Hands the kept moves to `sink` in their order; stops at its first problem.
  ResultCode Replay(ToolpathSink& sink, ProblemText& problem) const;

 private:
  ToolpathSink& next_;
  std::size_t most_moves_;
  bool overflowed_ = false;
  std::vector<ToolpathMove> moves_;
};

}  // namespace moltrane
