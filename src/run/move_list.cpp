/*
 * Passes moves to the wrapped motion and writes a CSV row after one succeeds, so the row shows the
 * position it left. BeforeMove, the inner call and AfterMove run in that order for both MoveTo and
 * MoveArc. Homing rows are held and written later, by the next unrelated move or by Finish. The
 * first write error is kept and refuses every later move.
 */
#include "run/move_list.h"

#include <cerrno>
#include <cstring>

#include "run/headless_run.h"

namespace moltrane {

MoveList::MoveList(HandlerMotion& inner, std::FILE* out, const MachineConfig& config, const MachineState& state,
                   std::function<long()> current_line, ProblemText& problem, std::string name)
    : MotionInFront(inner),
      out_(out),
      config_(config),
      state_(state),
      current_line_(std::move(current_line)),
      problem_(problem),
      name_(std::move(name)) {
  errno = 0;
  std::string header = "line,kind";
  for (int axis = 1; axis <= config_.AxisCount(); ++axis) header += "," + config_.Axis(axis).Designator;
  std::fprintf(out_, "%s\r\n", header.c_str());
  CheckStream();
}

std::string MoveList::WriteErrorText(const std::string& name, int error) {
  return "Unable to write the move list " + name + ": " + std::strerror(error);
}

bool MoveList::CheckStream() {
  // The first failure is final: its text stays and no later check succeeds.
  if (!write_error_.empty()) return false;
  if (!std::ferror(out_)) return true;
  // The stream's error indicator carries no reason, so callers zero errno before writing; if it is
  // still 0, EIO stands in.
  write_error_ = WriteErrorText(name_, errno != 0 ? errno : EIO);
  return false;
}

void MoveList::Row(long line, MoveKind kind) {
  std::fprintf(out_, "%ld,%s", line, MoveKindName(kind));
  for (int axis = 1; axis <= config_.AxisCount(); ++axis)
    std::fprintf(out_, ",%s", SixDecimals(state_.CommandedPosition[static_cast<std::size_t>(axis - 1)]).c_str());
  std::fputs("\r\n", out_);
}

void MoveList::WriteHeldHomeRows() {
  for (const long line : held_home_rows_) Row(line, MoveKind::Home);
  held_home_rows_.clear();
}

ResultCode MoveList::AfterMove(ResultCode moved, MoveKind kind) {
  if (moved != ResultCode::Ok) return moved;
  errno = 0;  // what a failed write leaves here is its reason
  if (kind == MoveKind::Home) held_home_rows_.push_back(current_line_());
  else Row(current_line_(), kind);
  if (CheckStream()) return ResultCode::Ok;
  problem_.Set(write_error_);
  return ResultCode::Problem;
}

// The rows of a homing are written before the next move that is not part of it: one that is
// not a homing move, or one of another line.
bool MoveList::BeforeMove(MoveKind kind) {
  errno = 0;
  if (write_error_.empty() && !held_home_rows_.empty() &&
      (kind != MoveKind::Home || held_home_rows_.back() != current_line_())) {
    WriteHeldHomeRows();
  }
  if (CheckStream()) return true;
  problem_.Set(write_error_);
  return false;
}

ResultCode MoveList::MoveTo(const AxisReals& target, std::uint16_t flags) {
  const MoveKind kind = KindOfFlags(flags);
  if (!BeforeMove(kind)) return ResultCode::Problem;
  return AfterMove(inner_.MoveTo(target, flags), kind);
}

ResultCode MoveList::MoveArc(const ArcRequest& request) {
  if (!BeforeMove(MoveKind::Arc)) return ResultCode::Problem;
  return AfterMove(inner_.MoveArc(request), MoveKind::Arc);
}

bool MoveList::Finish(std::FILE* owned) {
  errno = 0;
  if (write_error_.empty()) WriteHeldHomeRows();
  std::fflush(out_);  // a failed flush sets the stream's error indicator
  bool written = CheckStream();
  // fclose is called before written is tested, so an owned stream is closed even after an earlier
  // failure, whose message is kept. No move may follow, since out_ is then closed.
  if (owned != nullptr && std::fclose(owned) != 0 && written) {
    write_error_ = WriteErrorText(name_, errno != 0 ? errno : EIO);
    written = false;
  }
  return written;
}

}  // namespace moltrane
