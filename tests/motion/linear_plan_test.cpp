// The planning of straight moves: steps, feeds, axis speeds, ramps and first-step times.
#include "motion/linear_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "motion/move_flags.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

using testing::InchMill3;
using testing::MetricMill4;

struct Planned {
  StepPlan plan;
  FeedCheck feed_check;
};

Planned Plan(const MachineConfig& config, const ModalState& modal, const AxisReals& target,
             std::uint16_t flags = 0) {
  const AxisSteps steps = StepsToTarget(config, AxisReals{}, target);
  double feed = 0;
  Planned result{{}, MoveFeed(config, modal, flags, feed)};
  if (result.feed_check == FeedCheck::Ok)
    result.plan = PlanLinearMove(config, modal, flags, steps, PathLength(config, steps), feed);
  return result;
}

MachineConfig OneThousandthMill() {
  MachineConfig config = InchMill3();
  for (int i = 1; i <= 3; ++i) {
    config.Axis(i).StepIncrement = 0.001;
    config.Axis(i).StartSpeed = 200;
  }
  return config;
}

TEST(LinearPlan, OneInchAtF60IsAThousandStepsAtAThousandHertz) {
  const MachineConfig config = OneThousandthMill();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 60;
  const StepPlan plan = Plan(config, modal, {1, 0, 0}).plan;
  EXPECT_EQ(plan.steps[0], 1000);
  EXPECT_EQ(plan.steps[1], 0);
  EXPECT_DOUBLE_EQ(plan.vmax[0], 1000);
  EXPECT_DOUBLE_EQ(plan.vstart[0], 200);
  EXPECT_DOUBLE_EQ(plan.vend[0], 200);

  MachineConfig slow = config;
  slow.Axis(1).MaxSpeed = 700;
  EXPECT_DOUBLE_EQ(Plan(slow, modal, {1, 0, 0}).plan.vmax[0], 700);
}

TEST(LinearPlan, StepsRoundHalvesToEven) {
  const MachineConfig config = OneThousandthMill();
  const AxisSteps steps = StepsToTarget(config, AxisReals{}, {0.0025, -0.0035, 0.0015});
  EXPECT_EQ(steps[0], 2);
  EXPECT_EQ(steps[1], -4);
  EXPECT_EQ(steps[2], 2);
}

TEST(LinearPlan, RotaryNinetyDegreesAtF30TakesThreeSeconds) {
  const MachineConfig config = MetricMill4();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 30;
  const StepPlan plan = Plan(config, modal, {0, 0, 0, 90}).plan;
  EXPECT_EQ(plan.steps[3], 9000);
  EXPECT_NEAR(9000 / plan.vmax[3], 3.0, 1e-12);
}

TEST(LinearPlan, AxisClosestToItsLimitStartsAtItsStartSpeedOthersInProportion) {
  MachineConfig config = InchMill3();
  config.Axis(2).StartSpeed = 800;
  ModalState modal = ModalState::Initial(config);
  modal.feed = 60;  // X 1 inch, Y 0.5 inch: 10000 and 5000 steps
  const StepPlan plan = Plan(config, modal, {1, 0.5, 0}).plan;
  // v = 8944 and 4472 Hz; X / 400 = 22.4 beats Y / 800 = 5.6.
  EXPECT_DOUBLE_EQ(plan.vstart[0], 400);
  EXPECT_DOUBLE_EQ(plan.vstart[1], 200);
  EXPECT_DOUBLE_EQ(plan.vmax[0] / plan.vmax[1], 2);
  // Both axes reach their top speeds together.
  EXPECT_NEAR((plan.vmax[0] - plan.vstart[0]) / plan.acc[0],
              (plan.vmax[1] - plan.vstart[1]) / plan.acc[1], 1e-9);
  EXPECT_DOUBLE_EQ(plan.acc[0], 40000);
}

TEST(LinearPlan, SlowMoveNeedsNoRamp) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 1;  // 0.1 inch at 1 inch/min: 166.7 Hz, below the start speed
  const StepPlan plan = Plan(config, modal, {0.1, 0, 0}).plan;
  EXPECT_DOUBLE_EQ(plan.vstart[0], plan.vmax[0]);
  EXPECT_DOUBLE_EQ(plan.vend[0], plan.vmax[0]);
}

TEST(LinearPlan, AxisOfTwoStepsLeavesTheRampOfTheOthersAlone) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 60;
  const StepPlan alone = Plan(config, modal, {1, 0, 0}).plan;
  const StepPlan with_two = Plan(config, modal, {1, 0.0002, 0}).plan;
  EXPECT_EQ(with_two.steps[1], 2);
  EXPECT_DOUBLE_EQ(with_two.acc[0], alone.acc[0]);
  EXPECT_DOUBLE_EQ(with_two.tfirst[0], alone.tfirst[0]);
  // Three steps do take part: their low start speed stretches the ramp of X.
  MachineConfig stiff = config;
  stiff.Axis(2).Acceleration = 10;
  const StepPlan with_three = Plan(stiff, modal, {1, 0.0003, 0}).plan;
  EXPECT_LT(with_three.acc[0], alone.acc[0]);
}

TEST(LinearPlan, FeedChecks) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  double feed = 0;
  modal.feed = 0;
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::ZeroFeed);
  modal.feed_mode = FeedMode::InverseTime;  // 60 / F would divide by zero
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::ZeroFeed);
  modal.feed = -2;
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::ZeroFeed);
  modal.feed = 2;
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::Ok);
  EXPECT_EQ(feed, 1);
  modal.feed_mode = FeedMode::PerRevolution;
  modal.spindle_speed = 0;
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::NoSpindleSpeed);
  modal.spindle_speed = 500;
  EXPECT_EQ(MoveFeed(config, modal, 0, feed), FeedCheck::Ok);
  EXPECT_EQ(feed, 1000);
  EXPECT_EQ(MoveFeed(config, modal, move_flags::kRapid, feed), FeedCheck::Ok);
  EXPECT_EQ(feed, 2000);
  EXPECT_EQ(MoveFeed(config, modal, move_flags::kHoming, feed), FeedCheck::Ok);
  EXPECT_EQ(feed, config.General.Home_Feed);
}

TEST(LinearPlan, InverseTimeMoveTakesSixtyOverF) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  modal.feed_mode = FeedMode::InverseTime;
  modal.feed = 30;  // two seconds
  const StepPlan plan = Plan(config, modal, {0.5, 0, 0}).plan;
  EXPECT_NEAR(5000 / plan.vmax[0], 2.0, 1e-12);
}

TEST(LinearPlan, FeedOverrideScalesFeedMovesButNotRapids) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 10;
  modal.feed_override = 0.5;
  EXPECT_NEAR(Plan(config, modal, {1, 0, 0}).plan.vmax[0], 10000.0 / 6 * 0.5, 1e-9);
  EXPECT_NEAR(Plan(config, modal, {0.1, 0, 0}, move_flags::kRapid).plan.vmax[0],
              std::min(2000.0 / 60 * 10000, 20000.0), 1e-9);
}

TEST(LinearPlan, IndependentRapidsRunEachAxisAtItsOwnPace) {
  MachineConfig config = InchMill3();
  config.Dialect.LinearRapids = false;
  ModalState modal = ModalState::Initial(config);
  const StepPlan plan = Plan(config, modal, {1, 0.2, 0}, move_flags::kRapid).plan;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(plan.vmax[i], config.Axes[i].MaxSpeed);
    EXPECT_EQ(plan.vstart[i], config.Axes[i].StartSpeed);
    EXPECT_EQ(plan.acc[i], config.Axes[i].Acceleration);
    EXPECT_EQ(plan.tfirst[i], 0);
  }
}

TEST(LinearPlan, StartSpeedZeroStillGivesATimableStart) {
  MachineConfig config = InchMill3();
  config.Axis(1).StartSpeed = 0;
  ModalState modal = ModalState::Initial(config);
  modal.feed = 60;
  const StepPlan plan = Plan(config, modal, {1, 0, 0}).plan;
  EXPECT_DOUBLE_EQ(plan.vstart[0], kLowestStepRate_hz);
  EXPECT_TRUE(std::isfinite(plan.tfirst[0]));
  EXPECT_GT(plan.tfirst[0], 0);
}

TEST(LinearPlan, FirstStepTimes) {
  const MachineConfig config = InchMill3();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 60;
  const StepPlan plan = Plan(config, modal, {1, 0, 0}).plan;
  // One step from 400 Hz at 40000 Hz/s: sqrt(400^2 + 2 * 40000) - 400 over 40000.
  EXPECT_NEAR(plan.tfirst[0], (std::sqrt(400.0 * 400 + 80000) - 400) / 40000, 1e-12);

  // A 1-step axis beside a long one: at 1 Hz its step is not done within the cruise, so it
  // falls at the end of the move: ta + tc + td = 0.24 + 0.7504 + 0.24 seconds.
  const StepPlan pair = Plan(config, modal, {1, 0.0001, 0}).plan;
  EXPECT_NEAR(pair.tfirst[1], 1.2304, 1e-3);
}

// The steps and their fit worked out at once: the counts StepsToTarget gives, and a refusal
// exactly past the ends of the count's range.
TEST(LinearPlan, FittingStepsToTargetRefusesCountsPastTheRange) {
  const MachineConfig config = MetricMill4();  // 0.0025 mm per step on X, Y, Z
  const AxisReals from{1, -1, 0.5, 0};
  struct Case {
    AxisReals target;
    bool fits;
  };
  // 2 147 483 647 steps of 0.0025 mm are 5 368 709.1175 mm.
  const Case cases[] = {
      {{1.0025, -1.0035, 0.5015, 0}, true},
      {{-2.5, 3.25, 0.5, 180}, true},             // both ways, and the rotary
      {{1 + 5368709.1175, -1, 0.5, 0}, true},     // the most steps a count holds
      {{1 + 5368709.12, -1, 0.5, 0}, false},      // one more
      {{1, -1 - 5368709.12, 0.5, 0}, true},       // the least a count holds
      {{1, -1 - 5368709.1225, 0.5, 0}, false},    // one less
      {{1, -1, 0.5 + 1e12, 0}, false},            // far beyond any travel
  };
  for (const Case& c : cases) {
    AxisSteps steps{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(FittingStepsToTarget(config, from, c.target, steps), c.fits)
        << c.target[0] << " " << c.target[1];
    if (c.fits) {
      EXPECT_EQ(steps, StepsToTarget(config, from, c.target)) << c.target[0] << " " << c.target[1];
    }
  }
}

// Every count is the nearest whole number of steps, a half to the even one, up to the ends of the
// count's range, on both sides of the bound where the usual rounding gives way to the library's.
TEST(LinearPlan, FittingStepsRoundToTheNearestCountHalvesToEven) {
  MachineConfig config = MetricMill4();
  config.Axis(1).StepIncrement = 0.25;  // a power of two: the quotients below are exact
  const AxisReals from{};
  const auto fit = [&](double quotient, AxisSteps& steps) {
    return FittingStepsToTarget(config, from, AxisReals{quotient * 0.25, 0, 0, 0}, steps);
  };
  struct Case {
    double quotient;
    bool fits;
    std::int32_t steps;
  };
  const Case cases[] = {
      {0.5, true, 0},           {1.5, true, 2},           {2.5, true, 2},
      {-0.5, true, 0},          {-1.5, true, -2},         {-2.5, true, -2},
      {0.49999999999999994, true, 0}, {-0.5000000000000001, true, -1},
      {1e-300, true, 0},        {-7.5, true, -8},         {1048576.5, true, 1048576},
      {2147483646.5, true, 2147483646}, {2147483647.25, true, 2147483647},
      {2147483647.5, false, 0}, {-2147483647.5, true, -2147483648},
      {-2147483648.5, true, -2147483648}, {-2147483648.75, false, 0},
  };
  for (const Case& c : cases) {
    AxisSteps steps{};
    ASSERT_EQ(fit(c.quotient, steps), c.fits) << c.quotient;
    if (c.fits) {
      EXPECT_EQ(steps[0], c.steps) << c.quotient;
    }
  }
  for (int eighths = -4000; eighths <= 4000; ++eighths) {
    const double quotient = eighths / 8.0;
    AxisSteps steps{};
    ASSERT_TRUE(fit(quotient, steps));
    EXPECT_EQ(steps[0], static_cast<std::int32_t>(std::nearbyint(quotient))) << quotient;
  }
}

// The memo plans into a plan that held another move: nothing of that move may stay in it.
TEST(LinearPlan, PlanningIntoAPlanThatHeldAnotherGivesTheSamePlan) {
  const MachineConfig config = MetricMill4();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 600;
  const AxisSteps moves[] = {{300, -120, 0, 0}, {0, 0, -40, 0}, {5, 0, 0, 9000}};
  for (const std::uint16_t flags : {std::uint16_t{0}, move_flags::kRapid}) {
    StepPlan held = PlanLinearMove(config, modal, flags, {4000, 3000, 2000, 1000}, 5.4, 600);
    for (const AxisSteps& steps : moves) {
      const StepPlan fresh = PlanLinearMove(config, modal, flags, steps, PathLength(config, steps), 600);
      PlanLinearMoveInto(config, modal, flags, steps, PathLength(config, steps), 600, held);
      EXPECT_EQ(std::memcmp(&held, &fresh, sizeof held), 0) << steps[0] << " " << steps[2];
    }
  }
}

}  // namespace
}  // namespace moltrane
