#pragma once
// The plans of the last straight moves, kept with everything each was planned from. Programs
// repeat the same moves over and over (a zig-zag, the passes of a contour), and a dry
// verification plans moves at millions a second: a repeat is answered from here, the very plan
// PlanLinearMove gives.
//
// A dry run's ticks are kept much longer than the plans: CAM output cuts the same path again at
// every step-down, thousands of moves later, and there the timing of a move is most of its cost.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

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
  // The same plan, made without looking among the kept ones first: for a dry run's move whose
  // ticks were looked for and not found, which is seldom among the kept plans either (planned
  // again, it is the very same plan).
  const StepPlan& PlanAfresh(const MachineConfig& config, const ModalState& modal, std::uint16_t flags,
                             const AxisSteps& steps, double feed);

  // A dry run's ticks for `plan`, kept when `plan` is the one Plan returned last: the step loop's
  // timing of a plan depends on nothing but the plan and the loop's costs, and the plan on nothing
  // but what it was planned from. Kept beside the plan, and by those inputs for many more moves.
  bool KeptTicks(const StepPlan& plan, const LoopCosts& costs, double& ticks);
  void KeepTicks(const StepPlan& plan, const LoopCosts& costs, double ticks);
  // The same ticks asked for by what the plan would be made from: a dry run that finds them needs
  // no plan at all. The configuration is not compared here: it is the run's, which StartRun
  // compared with the kept moves' when the run started (see there). Inline: nearly every move of
  // a long dry run is answered here.
  bool KeptTicks(const ModalState& modal, std::uint16_t flags, const AxisSteps& steps, double feed,
                 const LoopCosts& costs, double& ticks) const;

  // A run starts in `config`. The configuration cannot change while a run goes, but may have been
  // edited since the memo was last used (a dialog, a reload): it is compared once here, so that a
  // look-up by inputs compares none of it. Every run that looks ticks up by inputs starts here.
  void StartRun(const MachineConfig& config);

 private:
  static std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }
  // Every input of the planning. Numbers are compared by their bits, so that -0 and 0 differ,
  // as they may in the result.
  struct AxisInputs {
    std::uint64_t step_increment = 0, max_speed = 0, start_speed = 0, acceleration = 0;
    bool linear = false;  // with the steps and their increments, decides the path length
    bool operator==(const AxisInputs&) const = default;
  };
  static AxisInputs InputsOf(const AxisConfig& axis) {
    return {Bits(axis.StepIncrement), Bits(axis.MaxSpeed), Bits(axis.StartSpeed), Bits(axis.Acceleration),
            axis.IsLinear};
  }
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
  static bool SameConfig(const Inputs& kept, const MachineConfig& config);
  // The same comparison with the inputs of a plan just made.
  static bool SameConfig(const Inputs& kept, const Inputs& now);

  // The last few distinct moves: a contour's sides, the passes' plunges. Looked up from the
  // latest, replaced oldest first.
  static constexpr int kKept = 8;
  struct KeptCosts {
    std::uint64_t read_ticks = 0, pulse_ticks = 0, reverse_delay_ms = 0;
    bool operator==(const KeptCosts&) const = default;
  };
  struct Entry {
    Inputs inputs;
    std::uint32_t era = 0;  // the configuration it was planned in
    StepPlan plan;
    bool ticks_known = false;
    KeptCosts costs;
    double ticks = 0;
  };
  static KeptCosts Costs(const LoopCosts& costs);
  std::array<Entry, kKept> entries_{};
  int latest_ = 0;
  int returned_ = 0;  // the entry Plan returned last

  // The configuration's part of the inputs is the same for nearly every move: it is told by its
  // era, a number that changes whenever a plan is made in another configuration than the last.
  Inputs era_config_;  // the configuration of era_ (only its axis count, rapids and axes are used)
  std::uint32_t era_ = 0;
  // The era of the running run's configuration, which the look-up by inputs serves; 0: none of
  // the kept moves was planned in it. A plan made afresh is made in it (a run's configuration
  // holds from its start to its end), so it then is era_.
  std::uint32_t run_era_ = 0;

  // The timed moves: their inputs but the configuration, the era, the loop costs and the ticks,
  // in a pair of places per hash of them (a third move there puts out the older of the two). Made
  // on the first timing, so that only a dry run holds them, and small: a short program pays for no
  // more places than its moves fill; the places grow with the moves, to 16384 (1.5 MB).
  struct TimedKey {
    std::uint32_t era = 0;  // 0: an empty place (eras start at 1)
    std::uint16_t flags = 0;
    FeedMode feed_mode = FeedMode::PerMinute;
    std::uint8_t unused = 0;  // no padding: a key is compared as the bytes it is made of
    std::uint64_t feed = 0, modal_feed = 0, feed_override = 0;
    AxisSteps steps{};
    KeptCosts costs;
    // Every look-up compares a key: all its words at once, not field by field.
    bool operator==(const TimedKey& other) const;
    static constexpr std::size_t kWords = 11;
  };
  struct Timed {
    TimedKey key;
    double ticks = 0;
  };
  static constexpr int kFirstTimedBits = 6;
  static constexpr int kMostTimedBits = 14;
  static TimedKey KeyOf(const Entry& entry, const KeptCosts& costs);
  std::size_t TimedPlace(const TimedKey& key) const;
  const Timed* FindTimed(const TimedKey& key) const;
  void KeepTimed(const TimedKey& key, double ticks);
  void Place(const TimedKey& key, double ticks);
  std::vector<Timed> timed_;
  int timed_bits_ = 0;
  std::size_t timed_stored_ = 0;  // moves stored since the places last grew
};

inline LinearPlanMemo::KeptCosts LinearPlanMemo::Costs(const LoopCosts& costs) {
  return {Bits(costs.read_ticks), Bits(costs.pulse_ticks), Bits(costs.reverse_delay_ms)};
}

inline bool LinearPlanMemo::TimedKey::operator==(const TimedKey& other) const {
  static_assert(std::has_unique_object_representations_v<TimedKey>);
  static_assert(sizeof(TimedKey) == kWords * sizeof(std::uint64_t));
  // Every word, read where it lies, without a branch each: a look-up nearly always finds its key.
  const auto* a = reinterpret_cast<const unsigned char*>(this);
  const auto* b = reinterpret_cast<const unsigned char*>(&other);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords * sizeof(std::uint64_t); i += sizeof(std::uint64_t)) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    differ |= x ^ y;
  }
  return differ == 0;
}

inline std::size_t LinearPlanMemo::TimedPlace(const TimedKey& key) const {
  std::uint64_t h = key.feed ^ (std::uint64_t{key.flags} << 48) ^ key.costs.read_ticks;
  // The steps two axes to a word.
  const auto* steps = reinterpret_cast<const unsigned char*>(key.steps.data());
  for (std::size_t i = 0; i < sizeof key.steps; i += sizeof(std::uint64_t)) {
    std::uint64_t pair;
    std::memcpy(&pair, steps + i, sizeof pair);
    h = (h ^ pair) * 0x9E3779B97F4A7C15u;
  }
  // The first of the pair of places the move may take.
  return static_cast<std::size_t>(h >> (64 - timed_bits_)) & ~std::size_t{1};
}

inline const LinearPlanMemo::Timed* LinearPlanMemo::FindTimed(const TimedKey& key) const {
  if (timed_.empty()) return nullptr;
  const Timed* pair = &timed_[TimedPlace(key)];
  if (pair[0].key == key) return &pair[0];
  if (pair[1].key == key) return &pair[1];
  return nullptr;
}

inline bool LinearPlanMemo::KeptTicks(const ModalState& modal, std::uint16_t flags, const AxisSteps& steps,
                                      double feed, const LoopCosts& costs, double& ticks) const {
  if (timed_.empty() || run_era_ == 0) return false;
  const TimedKey key{run_era_,   flags, modal.feed_mode, 0, Bits(feed), Bits(modal.feed),
                     Bits(modal.feed_override), steps, Costs(costs)};
  const Timed* timed = FindTimed(key);
  if (timed == nullptr) return false;
  ticks = timed->ticks;
  return true;
}

}  // namespace moltrane
