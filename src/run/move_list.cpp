#include "run/move_list.h"

namespace moltrane {

MoveList::MoveList(MachineMotion& inner, std::FILE* out, const MachineConfig& config, const MachineState& state,
                   std::function<long()> current_line)
    : inner_(inner), out_(out), config_(config), state_(state), current_line_(std::move(current_line)) {
  std::string header = "line,kind";
  for (int axis = 1; axis <= config_.AxisCount(); ++axis) header += "," + config_.Axis(axis).Designator;
  std::fprintf(out_, "%s\r\n", header.c_str());
}

void MoveList::Row(MoveKind kind) {
  std::fprintf(out_, "%ld,%s", current_line_(), MoveKindName(kind));
  for (int axis = 1; axis <= config_.AxisCount(); ++axis)
    std::fprintf(out_, ",%.6f", state_.CommandedPosition[static_cast<std::size_t>(axis - 1)]);
  std::fputs("\r\n", out_);
}

ResultCode MoveList::MoveTo(const AxisReals& target, std::uint16_t flags) {
  const ResultCode r = inner_.MoveTo(target, flags);
  if (r == ResultCode::Ok) Row(KindOfFlags(flags));
  return r;
}

ResultCode MoveList::MoveArc(const ArcRequest& request) {
  const ResultCode r = inner_.MoveArc(request);
  if (r == ResultCode::Ok) Row(MoveKind::Arc);
  return r;
}

}  // namespace moltrane
