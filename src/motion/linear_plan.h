#pragma once
// Planning of a straight move, in floating point, once per move: how many steps each axis
// makes, how fast it may go, how it ramps and when its first step falls.
#include <cmath>
#include <cstdint>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "motion/move_flags.h"
#include "motion/step_plan.h"

namespace moltrane {

// Signed steps per axis from the machine position to the target (both machine coordinates).
AxisSteps StepsToTarget(const MachineConfig& config, const AxisReals& machine_position,
                        const AxisReals& target);
// The same counts into `steps`, and true; false when one does not fit a step count (32 bits,
// signed), as a program may ask for a move far beyond any machine's travel (`steps` then holds
// nothing useful).
bool FittingStepsToTarget(const MachineConfig& config, const AxisReals& machine_position,
                          const AxisReals& target, AxisSteps& steps);

// The length the feed rate is measured along: the linear axes' distance, or for moves of
// angular axes only the first moving angular axis's degrees / 60, so that F reads as degrees
// per second there.
double PathLength(const MachineConfig& config, const AxisSteps& steps);

enum class FeedCheck : std::uint8_t { Ok, ZeroFeed, NoSpindleSpeed };

// The feed of the move in native units per minute (or 1 in inverse-time mode), checked.
// Inverse time with F 0 fails here as a zero feed instead of dividing by it later. Inline: every
// move asks it.
inline FeedCheck MoveFeed(const MachineConfig& config, const ModalState& modal, std::uint16_t flags,
                          double& feed) {
  // The traverse feed: a rapid ignores the programmed one.
  constexpr double kRapidFeed = 2000;
  if (move_flags::Has(flags, move_flags::kHoming)) {
    feed = config.General.Home_Feed;
  } else if (move_flags::Has(flags, move_flags::kRapid)) {
    feed = kRapidFeed;
  } else {
    switch (modal.feed_mode) {
      case FeedMode::PerMinute:
        feed = modal.feed;
        break;
      case FeedMode::PerRevolution:
        if (modal.spindle_speed <= 0) return FeedCheck::NoSpindleSpeed;
        feed = modal.feed * modal.spindle_speed;
        break;
      case FeedMode::InverseTime:
        // The move time is 60 / F: an F of 0 or below is a zero feed, not a division by it.
        if (modal.feed < 0 || std::abs(modal.feed) <= 1e-6) return FeedCheck::ZeroFeed;
        feed = 1;
        break;
    }
  }
  if (feed < 0 || std::abs(feed) <= 1e-6) return FeedCheck::ZeroFeed;
  return FeedCheck::Ok;
}

// Steps 8 to 12 of the planning: the move time, the axis speeds, start and end speeds, the
// common acceleration and the first-step times. `feed` comes from MoveFeed.
StepPlan PlanLinearMove(const MachineConfig& config, const ModalState& modal,
                        std::uint16_t flags, const AxisSteps& steps, double path_length,
                        double feed);
// The same plan written into `plan`, whatever it held: the memo plans into its own entry.
void PlanLinearMoveInto(const MachineConfig& config, const ModalState& modal, std::uint16_t flags,
                        const AxisSteps& steps, double path_length, double feed, StepPlan& plan);

// The plan of a backlash take-up run for the axes with non-zero `steps`.
StepPlan PlanTakeUp(const MachineConfig& config, const AxisSteps& steps);

}  // namespace moltrane
