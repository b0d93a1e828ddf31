#include "motion/linear_plan_memo.h"

#include <algorithm>
#include <bit>

#include "motion/linear_plan.h"

namespace moltrane {

namespace {
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
}  // namespace

bool LinearPlanMemo::Same(const Inputs& kept, const MachineConfig& config, const ModalState& modal,
                          std::uint16_t flags, const AxisSteps& steps, double feed) {
  const int n = config.AxisCount();
  if (kept.axis_count != n) return false;
  for (std::size_t i = 0; i < kMaxAxes; ++i)
    if (kept.steps[i] != steps[i]) return false;
  if (kept.flags != flags ||
      kept.feed != Bits(feed) ||
      kept.modal_feed != Bits(modal.feed) || kept.feed_override != Bits(modal.feed_override) ||
      kept.feed_mode != modal.feed_mode || kept.linear_rapids != config.Dialect.LinearRapids)
    return false;
  for (int i = 0; i < n && i < kMaxAxes; ++i) {
    const AxisConfig& axis = config.Axes[static_cast<std::size_t>(i)];
    const AxisInputs& was = kept.axes[static_cast<std::size_t>(i)];
    if (was.step_increment != Bits(axis.StepIncrement) || was.max_speed != Bits(axis.MaxSpeed) ||
        was.start_speed != Bits(axis.StartSpeed) || was.acceleration != Bits(axis.Acceleration) ||
        was.linear != axis.IsLinear)
      return false;
  }
  return true;
}

const StepPlan& LinearPlanMemo::Plan(const MachineConfig& config, const ModalState& modal,
                                     std::uint16_t flags, const AxisSteps& steps,
                                     double feed) {
  for (int k = 0, at = latest_; k < kKept; ++k, at = at == 0 ? kKept - 1 : at - 1) {
    const Entry& entry = entries_[static_cast<std::size_t>(at)];
    if (Same(entry.inputs, config, modal, flags, steps, feed)) {
      returned_ = at;
      return entry.plan;
    }
  }
  latest_ = latest_ == kKept - 1 ? 0 : latest_ + 1;
  returned_ = latest_;
  Entry& entry = entries_[static_cast<std::size_t>(latest_)];
  entry.ticks_known = false;
  entry.plan = PlanLinearMove(config, modal, flags, steps, PathLength(config, steps), feed);
  Inputs& in = entry.inputs;
  in.flags = flags;
  in.axis_count = config.AxisCount();
  in.linear_rapids = config.Dialect.LinearRapids;
  in.feed_mode = modal.feed_mode;
  in.feed = Bits(feed);
  in.modal_feed = Bits(modal.feed);
  in.feed_override = Bits(modal.feed_override);
  in.steps = steps;
  for (int i = 0; i < in.axis_count && i < kMaxAxes; ++i) {
    const AxisConfig& axis = config.Axes[static_cast<std::size_t>(i)];
    in.axes[static_cast<std::size_t>(i)] = {Bits(axis.StepIncrement), Bits(axis.MaxSpeed),
                                            Bits(axis.StartSpeed), Bits(axis.Acceleration), axis.IsLinear};
  }
  return entry.plan;
}

LinearPlanMemo::KeptCosts LinearPlanMemo::Costs(const LoopCosts& costs) {
  return {Bits(costs.read_ticks), Bits(costs.pulse_ticks), Bits(costs.reverse_delay_ms)};
}

bool LinearPlanMemo::KeptTicks(const StepPlan& plan, const LoopCosts& costs, double& ticks) const {
  const Entry& entry = entries_[static_cast<std::size_t>(returned_)];
  if (&plan != &entry.plan || !entry.ticks_known || !(entry.costs == Costs(costs))) return false;
  ticks = entry.ticks;
  return true;
}

void LinearPlanMemo::KeepTicks(const StepPlan& plan, const LoopCosts& costs, double ticks) {
  Entry& entry = entries_[static_cast<std::size_t>(returned_)];
  if (&plan != &entry.plan) return;
  entry.ticks_known = true;
  entry.costs = Costs(costs);
  entry.ticks = ticks;
}

}  // namespace moltrane
