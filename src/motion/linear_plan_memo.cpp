/*
 * Answers a repeated straight move from a ring of recent plans, or plans it into the ring's next
 * place. Dry-run ticks are kept at two levels: beside the plan, and in a hashed table keyed by the
 * plan's inputs, where an era number stands in for the configuration. PlanAfresh settles the era
 * before KeepTicks can file a timing under it. KeptTicks with a plan and KeepTicks work on the
 * entry handed out last, so they must come before the next Plan or PlanAfresh.
 */
#include "motion/linear_plan_memo.h"

#include <algorithm>

#include "motion/linear_plan.h"

namespace moltrane {

bool LinearPlanMemo::Same(const Inputs& kept, const MachineConfig& config, const ModalState& modal,
                          std::uint16_t flags, const AxisSteps& steps, double feed) {
  if (kept.axis_count != config.AxisCount()) return false;
  for (std::size_t i = 0; i < kMaxAxes; ++i)
    if (kept.steps[i] != steps[i]) return false;
  // The feed alone would not tell moves apart: in inverse time MoveFeed gives 1 whatever F is,
  // while the planner is also handed the modal state.
  if (kept.flags != flags ||
      kept.feed != Bits(feed) ||
      kept.modal_feed != Bits(modal.feed) || kept.feed_override != Bits(modal.feed_override) ||
      kept.feed_mode != modal.feed_mode)
    return false;
  return SameConfig(kept, config);
}

bool LinearPlanMemo::SameConfig(const Inputs& kept, const MachineConfig& config) {
  const int n = config.AxisCount();
  if (kept.axis_count != n || kept.linear_rapids != config.Dialect.LinearRapids) return false;
  for (int i = 0; i < n && i < kMaxAxes; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!(kept.axes[at] == InputsOf(config.Axes[at]))) return false;
  }
  return true;
}

const StepPlan& LinearPlanMemo::Plan(const MachineConfig& config, const ModalState& modal,
                                     std::uint16_t flags, const AxisSteps& steps,
                                     double feed) {
  // Walks back from the latest entry and wraps: with latest_ 2 it visits 2, 1, 0, 7, 6, 5, 4, 3. A
  // hit leaves latest_ alone, so replacement goes by when a plan was made, not last used.
  for (int k = 0, at = latest_; k < kKept; ++k, at = at == 0 ? kKept - 1 : at - 1) {
    const Entry& entry = entries_[static_cast<std::size_t>(at)];
    if (Same(entry.inputs, config, modal, flags, steps, feed)) {
      returned_ = at;
      return entry.plan;
    }
  }
  return PlanAfresh(config, modal, flags, steps, feed);
}

// The returned reference holds its plan until the eighth fresh plan after it takes the same entry.
const StepPlan& LinearPlanMemo::PlanAfresh(const MachineConfig& config, const ModalState& modal,
                                           std::uint16_t flags, const AxisSteps& steps, double feed) {
  latest_ = latest_ == kKept - 1 ? 0 : latest_ + 1;
  returned_ = latest_;
  Entry& entry = entries_[static_cast<std::size_t>(latest_)];
  // The old ticks belong to the plan about to be overwritten; still marked known, they would be
  // given for the new one.
  entry.ticks_known = false;
  PlanLinearMoveInto(config, modal, flags, steps, PathLength(config, steps), feed, entry.plan);
  Inputs& in = entry.inputs;
  in.flags = flags;
  in.axis_count = config.AxisCount();
  in.linear_rapids = config.Dialect.LinearRapids;
  in.feed_mode = modal.feed_mode;
  in.feed = Bits(feed);
  in.modal_feed = Bits(modal.feed);
  in.feed_override = Bits(modal.feed_override);
  in.steps = steps;
  for (int i = 0; i < in.axis_count && i < kMaxAxes; ++i)
    in.axes[static_cast<std::size_t>(i)] = InputsOf(config.Axes[static_cast<std::size_t>(i)]);
  // Only the last era's configuration is compared, so going from A to B and planning afresh in A
  // again makes eras 1, 2, 3: ticks filed under 1 are timed anew.
  if (era_ == 0 || !SameConfig(era_config_, in)) {
    ++era_;
    era_config_ = in;
  }
  run_era_ = era_;
  entry.era = era_;
  return entry.plan;
}

bool LinearPlanMemo::SameConfig(const Inputs& kept, const Inputs& now) {
  if (kept.axis_count != now.axis_count || kept.linear_rapids != now.linear_rapids) return false;
  for (int i = 0; i < now.axis_count && i < kMaxAxes; ++i)
    if (!(kept.axes[static_cast<std::size_t>(i)] == now.axes[static_cast<std::size_t>(i)])) return false;
  return true;
}

void LinearPlanMemo::StartRun(const MachineConfig& config) {
  // Era 0 turns the look-up by inputs away until PlanAfresh plans in this configuration.
  run_era_ = era_ != 0 && SameConfig(era_config_, config) ? era_ : 0;
}

LinearPlanMemo::TimedKey LinearPlanMemo::KeyOf(const Entry& entry, const KeptCosts& costs) {
  const Inputs& in = entry.inputs;
  // The entry's own era, not era_: a plan found again in the ring may date from an earlier one.
  return {entry.era, in.flags, in.feed_mode, 0, in.feed, in.modal_feed, in.feed_override, in.steps, costs};
}

bool LinearPlanMemo::KeptTicks(const StepPlan& plan, const LoopCosts& costs, double& ticks) {
  Entry& entry = entries_[static_cast<std::size_t>(returned_)];
  if (&plan != &entry.plan) return false;
  const KeptCosts kept_costs = Costs(costs);
  if (entry.ticks_known && entry.costs == kept_costs) {
    ticks = entry.ticks;
    return true;
  }
  const Timed* timed = FindTimed(KeyOf(entry, kept_costs));
  if (timed == nullptr) return false;
  entry.ticks_known = true;
  entry.costs = kept_costs;
  entry.ticks = ticks = timed->ticks;
  return true;
}

void LinearPlanMemo::KeepTicks(const StepPlan& plan, const LoopCosts& costs, double ticks) {
  Entry& entry = entries_[static_cast<std::size_t>(returned_)];
  if (&plan != &entry.plan) return;
  entry.ticks_known = true;
  entry.costs = Costs(costs);
  entry.ticks = ticks;
  KeepTimed(KeyOf(entry, entry.costs), ticks);
}

void LinearPlanMemo::KeepTimed(const TimedKey& key, double ticks) {
  if (timed_.empty()) {
    timed_bits_ = kFirstTimedBits;
    timed_.resize(std::size_t{1} << timed_bits_);
  }
  Place(key, ticks);
  // Counted as it comes, put out or not: a small table that puts out many moves grows as soon.
  ++timed_stored_;
  // The first growth comes at the 33rd store in 64 places (66 > 64), to 256.
  if (timed_stored_ * 2 <= timed_.size() || timed_bits_ >= kMostTimedBits) return;
  // Half as many moves as places: four times the places, every kept move in its new one, the
  // older of a pair first.
  std::vector<Timed> kept(std::size_t{1} << std::min(timed_bits_ + 2, kMostTimedBits));
  kept.swap(timed_);
  // Must change before Place runs again, as TimedPlace takes its shift from it.
  timed_bits_ = std::min(timed_bits_ + 2, kMostTimedBits);
  timed_stored_ = 0;
  for (std::size_t i = 0; i < kept.size(); i += 2) {
    for (const Timed& timed : {kept[i + 1], kept[i]}) {
      if (timed.key.era == 0) continue;
      Place(timed.key, timed.ticks);
      ++timed_stored_;
    }
  }
}

void LinearPlanMemo::Place(const TimedKey& key, double ticks) {
  // Two places a hash: two moves that meet there (a pass's move and one of the next pass, or of
  // an operation between) are both kept. The newer is the first; a third puts out the older.
  Timed* pair = &timed_[TimedPlace(key)];
  // A key already first only gets its ticks renewed; one already second is overwritten by the
  // shift, so no move fills both places.
  if (!(pair[0].key == key)) pair[1] = pair[0];
  pair[0] = {key, ticks};
}

}  // namespace moltrane
