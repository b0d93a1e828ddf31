/*
 * Records moves while forwarding them, so that Replay can feed them to another sink. Recording is
 * all or nothing: one move too many empties it for good. Replay then sends nothing yet returns Ok,
 * so callers must check Complete first.
 */
#include "ui/toolpath_preview_moves.h"

namespace moltrane {

PreviewMoves::PreviewMoves(ToolpathSink& next, std::size_t budget_bytes)
    : next_(next), most_moves_(budget_bytes / sizeof(ToolpathMove)) {}

ResultCode PreviewMoves::Take(const ToolpathMove& move, ProblemText& problem) {
  if (!overflowed_) {
    if (moves_.size() < most_moves_) {
      moves_.push_back(move);
    } else {
      overflowed_ = true;
      moves_ = {};  // gives the memory back: the pictures come from passes from now on
    }
  }
  return next_.Take(move, problem);
}

ResultCode PreviewMoves::Replay(ToolpathSink& sink, ProblemText& problem) const {
  for (const ToolpathMove& move : moves_)
    if (ResultCode r = sink.Take(move, problem); r != ResultCode::Ok) return r;
  return ResultCode::Ok;
}

}  // namespace moltrane
