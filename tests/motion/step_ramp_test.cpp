// The per-step ramp of the step loop and the staged feed override of arcs.
#include "motion/step_ramp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "motion/arc_feed_override.h"
#include "platform/tick_source.h"

namespace moltrane {
namespace {

constexpr double kK = kTicksPerSecond;

AxisRun Axis(double vstart, double vmax, double acc, std::int32_t steps) {
  AxisRun run;
  run.remaining = steps;
  run.vmax_hz = vmax;
  run.vend_hz = vstart;
  run.acc_hz2 = acc;
  run.period_ticks = kK / vstart;
  run.top_period_ticks = kK / vmax;
  run.end_period_ticks = kK / vstart;
  run.acc_per_tick2 = acc / (kK * kK);
  return run;
}

// Runs the ramp over every step; returns the periods in ticks.
std::vector<double> Ramp(AxisRun& run) {
  std::vector<double> periods;
  while (--run.remaining > 0) {
    RampAfterStep(run);
    periods.push_back(run.period_ticks);
  }
  return periods;
}

TEST(StepRamp, AcceleratesCruisesAndDeceleratesSymmetrically) {
  AxisRun run = Axis(400, 10000, 40000, 10000);
  const std::vector<double> p = Ramp(run);
  EXPECT_DOUBLE_EQ(*std::min_element(p.begin(), p.end()), kK / 10000);
  // Deceleration starts when the remaining steps reach the steps it needs.
  const auto cruise_end = std::find_if(p.rbegin(), p.rend(), [&](double x) { return x == kK / 10000; });
  const auto decel_steps = cruise_end - p.rbegin();
  EXPECT_NEAR(decel_steps, (10000.0 * 10000 - 400 * 400) / 80000, 2);
  EXPECT_GT(p.back(), kK / 2000);
  EXPECT_LE(p.back(), kK / 400);
}

TEST(StepRamp, TwoStepsLeftAtRampcountTwoDecelerates) {
  AxisRun run = Axis(400, 10000, 40000, 2);
  run.rampcount = 2;
  run.cruising = true;
  run.period_ticks = kK / 5000;
  --run.remaining;
  RampAfterStep(run);
  EXPECT_GT(run.period_ticks, kK / 5000);
}

TEST(StepRamp, DecelerationBelowTheRootOfTheAccelerationHoldsAtTheEndSpeed) {
  // Start speed 40 with 2500 Hz/s: at 50 Hz the divisor 1 - p^2 a is 0.
  AxisRun run = Axis(40, 2000, 2500, 100);
  run.rampcount = 1000;  // decelerating from here on
  run.period_ticks = kK / 50;
  --run.remaining;
  RampAfterStep(run);
  EXPECT_DOUBLE_EQ(run.period_ticks, kK / 40);
  EXPECT_TRUE(std::isfinite(run.period_ticks));
}

TEST(StepRamp, LoweredTopSpeedDeceleratesToItAndCruises) {
  AxisRun run = Axis(400, 10000, 40000, 100000);
  run.period_ticks = kK / 10000;
  run.cruising = true;
  SetTopSpeed(run, 5000, kK);
  for (int n = 0; n < 2000 && !run.cruising; ++n) {
    --run.remaining;
    RampAfterStep(run);
  }
  EXPECT_TRUE(run.cruising);
  EXPECT_DOUBLE_EQ(run.period_ticks, kK / 5000);
  EXPECT_EQ(run.rampcount, DecelerationSteps(run));
}

TEST(ArcFeedOverride, RangeOfEachKeyStep) {
  struct Case {
    double override_before, step, override_after;
  };
  const Case cases[] = {{0.2, -0.1, 0.1}, {0.19, -0.1, 0.19}, {0.11, -0.01, 0.1}, {0.1, -0.01, 0.1},
                        {9.98, 0.01, 9.99}, {9.99, 0.01, 9.99}, {9.8, 0.1, 9.9}, {9.9, 0.1, 9.9}};
  for (const Case& c : cases) {
    ArcFeedOverride request;
    ArcCounts live{1000, 100, 10, 5, 0, 0.01, 100, 1};
    double fo = c.override_before;
    request.Request(c.step);
    for (int n = 0; n < 7 && request.Busy(); ++n) request.Advance(fo, live, {1, 100, c.override_before}, 10, 11);
    EXPECT_FALSE(request.Busy());
    EXPECT_NEAR(fo, c.override_after, 1e-12) << c.override_before << " " << c.step;
  }
}

TEST(ArcFeedOverride, LowerFeedRescalesTheSegmentsInStages) {
  ArcFeedOverride request;
  // m 2 at tf 100 ticks (a 200-tick segment) and tmin 40, the override going from 1.0 to 0.9.
  ArcCounts live{1000, 400, 100, 20, 500, 0.002, 100, 2};
  double fo = 1.0;
  request.Request(-0.1);
  request.Request(+0.1);  // ignored: the first request is still being carried out
  int stages = 0;
  while (request.Busy()) {
    request.Advance(fo, live, {2, 100, 1.0}, 10, 40);
    ++stages;
  }
  EXPECT_EQ(stages, 7);
  EXPECT_NEAR(fo, 0.9, 1e-12);
  // t1 = 2 x 100 x 1.0 / 0.9 = 222.2 ticks: m' = 5, ratio 2.5.
  EXPECT_EQ(live.m, 5);
  EXPECT_NEAR(live.tf, 222.222222 / 5, 1e-5);
  EXPECT_EQ(live.total, 2500);
  EXPECT_EQ(live.piece, 1002);  // (400 + 1) x 2.5, halves to even
  EXPECT_EQ(live.done, 252);    // (100 + 1) x 2.5
  EXPECT_NEAR(live.dtheta, 0.002 / 2.5, 1e-15);
}

}  // namespace
}  // namespace moltrane
