/*
 * Keeps, for each axis, the distance the simulated table should stand from MachinePosition. MoveTo
 * and MoveArc first settle whatever changed the position since the last move, then pass the move
 * on and remember the position it left. AxesAway settles once more before it compares, and
 * ReportDrives prints what it found.
 */
#include "run/table_watch.h"

#include <cinttypes>
#include <cmath>

namespace moltrane {

TableWatch::TableWatch(HandlerMotion& inner, const MachineConfig& config, const MachineState& state,
                       std::function<double(int axis)> table)
    : MotionInFront(inner),
      config_(config),
      state_(state),
      table_(std::move(table)),
      position_after_move_(state.MachinePosition) {}

// Between two moves MachinePosition changes only by a redefinition, which leaves the table
// where it is; after a homing the table stands at the switch, wherever that is.
void TableWatch::TakeRedefinitions() {
  for (int axis = 1; axis <= config_.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    const double position = state_.MachinePosition[i];
    // A homed axis is measured afresh. Otherwise the offset takes up the change: a G92 that turns
    // position 10 into 0 makes it 0 - (0 - 10) = 10, so the table is still expected at 10.
    if (homed_[i]) table_less_position_[i] = table_(axis) - position;
    else table_less_position_[i] -= position - position_after_move_[i];
    homed_[i] = false;
  }
  // Makes a second call with no move between find a difference of zero.
  position_after_move_ = state_.MachinePosition;
}

ResultCode TableWatch::MoveTo(const AxisReals& target, std::uint16_t flags) {
  TakeRedefinitions();
  const bool homing = move_flags::Has(flags, move_flags::kHomingBit);
  AxisReals before{};
  for (int axis = 1; homing && axis <= config_.AxisCount(); ++axis) {
    before[static_cast<std::size_t>(axis - 1)] = table_(axis);
  }
  const ResultCode r = inner_.MoveTo(target, flags);
  // Taken whatever the result, so that distance covered by a failed move does not pass for a
  // redefinition later.
  position_after_move_ = state_.MachinePosition;
  for (int axis = 1; homing && axis <= config_.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    // Only flagged here: the offset is measured at the next TakeRedefinitions, once the position
    // that follows the homing is set.
    if (table_(axis) != before[i]) homed_[i] = true;
  }
  return r;
}

ResultCode TableWatch::MoveArc(const ArcRequest& request) {
  TakeRedefinitions();
  const ResultCode r = inner_.MoveArc(request);
  position_after_move_ = state_.MachinePosition;
  return r;
}

std::vector<int> TableWatch::AxesAway() {
  TakeRedefinitions();
  std::vector<int> away;
  for (int axis = 1; axis <= config_.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    const double should = state_.MachinePosition[i] + table_less_position_[i];
    const double half_step = 0.5 * std::fabs(config_.Axis(axis).StepIncrement);
    if (std::fabs(table_(axis) - should) > half_step) away.push_back(axis);
  }
  return away;
}

bool ReportDrives(std::FILE* log, const MachineConfig& config, std::uint64_t violations,
                  const std::vector<int>& axes_away) {
  if (violations != 0) std::fprintf(log, "The simulated drives saw %" PRIu64 " timing violations.\n", violations);
  for (const int axis : axes_away) {
    std::fprintf(log, "The table ended away from the machine position on axis %s.\n",
                 config.Axis(axis).Designator.c_str());
  }
  return violations == 0 && axes_away.empty();
}

}  // namespace moltrane
