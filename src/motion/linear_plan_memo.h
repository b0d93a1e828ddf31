#pragma once
// The plans of the last straight moves, kept with everything each was planned from. Programs
// repeat the same moves over and over (a zig-zag, the passes of a contour), and a dry
// verification plans moves at millions a second: a repeat is answered from here, the very plan
// PlanLinearMove gives.
#include <array>
#include <cstdint>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "motion/loop_costs.h"
#include "motion/step_plan.h"

namespace moltrane {

class LinearPlanMemo {
 public:
  // PlanLinearMove(config, modal, flags, steps, PathLength(config, steps), feed); the path length
  // is worked out only for a move not kept.
  const StepPlan& Plan(const MachineConfig& config, const ModalState& modal, std::uint16_t flags,
                       const AxisSteps& steps, double feed);

  // A dry run's ticks for `plan`, kept beside it when `plan` is the one Plan returned last: the
  // step loop's timing of a plan depends on nothing but the plan and the loop's costs.
  bool KeptTicks(const StepPlan& plan, const LoopCosts& costs, double& ticks) const;
  void KeepTicks(const StepPlan& plan, const LoopCosts& costs, double ticks);

 private:
  // Every input of the planning. Numbers are compared by their bits, so that -0 and 0 differ,
  // as they may in the result.
  struct AxisInputs {
    std::uint64_t step_increment = 0, max_speed = 0, start_speed = 0, acceleration = 0;
    bool linear = false;  // with the steps and their increments, decides the path length
    bool operator==(const AxisInputs&) const = default;
  };
  struct Inputs {
    std::uint16_t flags = 0;
    std::int32_t axis_count = -1;  // -1: nothing planned yet
    bool linear_rapids = false;
    FeedMode feed_mode = FeedMode::PerMinute;
    std::uint64_t feed = 0, modal_feed = 0, feed_override = 0;
    AxisSteps steps{};
    std::array<AxisInputs, kMaxAxes> axes{};  // the configured axes only; the planning reads no other
  };
  static bool Same(const Inputs& kept, const MachineConfig& config, const ModalState& modal,
                   std::uint16_t flags, const AxisSteps& steps, double feed);

  // The last few distinct moves: a contour's sides, the passes' plunges. Looked up from the
  // latest, replaced oldest first.
  static constexpr int kKept = 8;
  struct KeptCosts {
    std::uint64_t read_ticks = 0, pulse_ticks = 0, reverse_delay_ms = 0;
    bool operator==(const KeptCosts&) const = default;
  };
  struct Entry {
    Inputs inputs;
    StepPlan plan;
    bool ticks_known = false;
    KeptCosts costs;
    double ticks = 0;
  };
  static KeptCosts Costs(const LoopCosts& costs);
  std::array<Entry, kKept> entries_{};
  int latest_ = 0;
  int returned_ = 0;  // the entry Plan returned last
};

}  // namespace moltrane
