// Arc geometry and timing: centres, sweeps, full circles, the errors, segments and speeds.
#include "motion/arc_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "motion/arc_timing.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

// Checks arcs in two stages. ArcGeometryFor turns a request and a start position into centre,
// radius, sweep and segment count, or a message when the arc cannot be made. ArcTimingFor then
// takes that geometry with the modal state and works out speed and segment times, so the timing
// tests first assert that the geometry succeeded. Sweeps are in radians and positive in both
// directions. Most numbers rest on the 0.001 step that Mill sets.
constexpr double kPi = std::numbers::pi;

// The step is fixed here because the expected tolerances and segment counts are worked out from
// it. Axis numbers start at 1.
MachineConfig Mill() {
  MachineConfig config = testing::InchMill3();
  for (int i = 1; i <= 3; ++i) config.Axis(i).StepIncrement = 0.001;
  return config;
}

// The centre is given along the plane's first and second axis, which are X and Y only in the XY
// plane.
struct GeometryCase {
  const char* name;
  ArcRequest request;
  AxisReals start;
  double centre_first, centre_second, sweep;
  bool full_circle;
};

// Direction 1 is counter-clockwise and -1 clockwise. With ijk 1 the centre words are offsets from
// the start, with 2 they are absolute positions, and with 3 they follow the inc flag.
ArcRequest Arc(int dir, ArcWords words, Plane plane = Plane::XY, int ijk = 1, bool inc = false) {
  ArcRequest r;
  r.direction = dir;
  r.plane = plane;
  r.ijk_mode = ijk;
  r.incremental = inc;
  r.words = words;
  return r;
}

class ArcGeometryCases : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ArcGeometryCases, CentreAndSweep) {
  const GeometryCase& c = GetParam();
  ArcGeometry g;
  std::string message;
  ASSERT_TRUE(ArcGeometryFor(Mill(), c.request, c.start, g, message)) << message;
  EXPECT_NEAR(g.centre_first, c.centre_first, 1e-9);
  EXPECT_NEAR(g.centre_second, c.centre_second, 1e-9);
  EXPECT_NEAR(g.sweep, c.sweep, 1e-9);
  EXPECT_EQ(g.full_circle, c.full_circle);
}

// The sign of r picks the arc: positive takes the short way, negative the long way round between
// the same points.
ArcWords RWords(double x, double y, double r) {
  ArcWords w;
  w.first = x;
  w.second = y;
  w.radius = r;
  return w;
}
// An empty optional means the word was not programmed; leaving out both end words asks for a full
// circle. The any_centre_word flag is a separate field and has to be set along with the centre.
ArcWords CentreWords(std::optional<double> x, std::optional<double> y, std::optional<double> i,
                     std::optional<double> j) {
  ArcWords w;
  w.first = x;
  w.second = y;
  w.centre_first = i;
  w.centre_second = j;
  w.any_centre_word = true;
  return w;
}

// In FullCircleFromIJ the start (2, 3) plus the offset (1, 0) puts the centre at (3, 3). An end at
// 2.0004 is only 0.0004 from the start, less than a step, so it also counts as a full circle. The
// two Follows cases describe the same half circle: from 1, incremental words 2 and 1 give end 3
// and centre 2, which the absolute case writes directly.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcGeometryCases,
    ::testing::Values(
        GeometryCase{"ShortWayR1", Arc(-1, RWords(1, 1, 1)), {}, 1, 0, kPi / 2, false},
        GeometryCase{"LongWayRMinus1", Arc(-1, RWords(1, 1, -1)), {}, 0, 1, 3 * kPi / 2, false},
        GeometryCase{"CcwShortWay", Arc(1, RWords(1, 1, 1)), {}, 0, 1, kPi / 2, false},
        GeometryCase{"FullCircleFromIJ", Arc(1, CentreWords({}, {}, 1, 0)), {2, 3, 0}, 3, 3, 2 * kPi, true},
        GeometryCase{"EndWithinAStepIsFull", Arc(1, CentreWords(2.0004, 3, 1, 0)), {2, 3, 0}, 3, 3, 2 * kPi, true},
        GeometryCase{"AbsoluteCentre", Arc(1, CentreWords(2, 0, 1, 0), Plane::XY, 2), {0, 0, 0}, 1, 0, kPi, false},
        GeometryCase{"FollowsIncremental", Arc(-1, CentreWords(2, 0, 1, 0), Plane::XY, 3, true), {1, 0, 0}, 2, 0, kPi, false},
        GeometryCase{"FollowsAbsolute", Arc(-1, CentreWords(3, 0, 2, 0), Plane::XY, 3, false), {1, 0, 0}, 2, 0, kPi, false},
        // G18: Z is the first axis, X the second; K and I the centre words.
        GeometryCase{"XzPlane", Arc(1, CentreWords(0, 1, 0, 1), Plane::XZ), {0, 0, 0}, 0, 1, kPi / 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcGeometry, Errors) {
  struct Case {
    ArcRequest request;
    const char* message;
  };
  // The end is within a step of the start, so a radius alone cannot tell where the centre lies.
  ArcWords indeterminate = RWords(0.0004, 0, 1);
  ArcWords none;
  none.first = 1;
  ArcWords zero = CentreWords(1, 1, 0, 0);
  ArcWords helix_a = CentreWords(1, 0, 0.5, 0);
  ArcWords long_helix = CentreWords(0, 0, 1, 0);
  long_helix.third = -3e6;
  // At 0.001 a step, the circle needs about 2.5e9 steps and the helix 3e9, both above 2147483647,
  // the largest 32-bit int. The radius of 0.4 spans only 0.8 of a chord of 1, too far off for the
  // two-step allowance to help.
  const Case cases[] = {
      // Beyond a step count of a 0.001 step: a circle of radius 400000, a helix of 3000000.
      {Arc(1, CentreWords(0, 0, 0, 400000)), "Arc too long: more steps than one move can count"},
      {Arc(1, long_helix), "Arc too long: more steps than one move can count"},
      {Arc(-1, RWords(1, 0, 0.4)), "Impossible geometry - radius is too short."},
      {Arc(-1, indeterminate), "Indeterminate case for a single point & radius"},
      {Arc(-1, none), "Expected IJK or R parameters for interpolation"},
      {Arc(-1, zero), "Arc of zero or negative radius."},
  };
  for (const Case& c : cases) {
    ArcGeometry g;
    std::string message;
    EXPECT_FALSE(ArcGeometryFor(Mill(), c.request, {}, g, message));
    EXPECT_EQ(message, c.message);
  }
  // In the XY plane the missing Y is one of the arc's own axes; in the second call below it is
  // needed only for the third word.
  MachineConfig two_axes = testing::MetricLathe2();  // X and Z: no Y
  ArcGeometry g;
  std::string message;
  EXPECT_FALSE(ArcGeometryFor(two_axes, Arc(1, CentreWords(1, 0, 0.5, 0)), {}, g, message));
  EXPECT_EQ(message, "ERROR! Axis \"Y\" required, not present on machine.");
  helix_a.third = 1;  // the lathe's XZ plane has no helix axis Y
  EXPECT_FALSE(ArcGeometryFor(two_axes, Arc(1, helix_a, Plane::XZ), {}, g, message));
  EXPECT_EQ(message, "ERROR! Axis \"Y\" required, not present on machine.");
}

TEST(ArcGeometry, ShortRadiusWithinTwoStepsIsWidened) {
  ArcGeometry g;
  std::string message;
  // 0.4999 * 2 + two steps of 0.001 reaches the chord of 1.
  ASSERT_TRUE(ArcGeometryFor(Mill(), Arc(-1, RWords(1, 0, 0.4995)), {}, g, message)) << message;
  // The radius grows by the full two steps, 0.4995 + 0.002, and not just to the 0.5 that the chord
  // needs.
  EXPECT_NEAR(g.radius, 0.5015, 1e-12);
}

TEST(ArcGeometry, SegmentsKeepEveryAxisToOneStep) {
  ArcGeometry g;
  std::string message;
  ASSERT_TRUE(ArcGeometryFor(Mill(), Arc(1, CentreWords({}, {}, 1, 0)), {}, g, message));
  // The circumference of 2 pi is 6283.19 steps long, so 6284 segments keep each one within a step.
  EXPECT_EQ(g.segments, static_cast<int>(std::trunc(2 * kPi / 0.001)) + 1);
  // A helix of 10 turns downwards: at least as many segments as Z has steps.
  ArcWords helix = CentreWords({}, {}, 0.01, 0);
  helix.third = -10;
  ASSERT_TRUE(ArcGeometryFor(Mill(), Arc(1, helix), {}, g, message));
  // The circle of radius 0.01 alone would need 63 segments, but Z travels 10 / 0.001 = 10000 steps
  // and the larger count wins. The count uses the size of the Z travel, while dz keeps its sign.
  EXPECT_EQ(g.segments, 10000);
  EXPECT_NEAR(g.dz, -10, 1e-12);
}

TEST(ArcTiming, CentripetalLimitAndShortestSegment) {
  MachineConfig config = Mill();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 600;  // 10 inch/s, far above what a circle of radius 0.01 allows
  ArcGeometry g;
  std::string message;
  ASSERT_TRUE(ArcGeometryFor(config, Arc(1, CentreWords({}, {}, 0.01, 0)), {}, g, message));
  ArcTiming t;
  ASSERT_TRUE(ArcTimingFor(config, modal, g, 1, 1.0, t, message));
  // a = 0.001 * 40000 = 40 inch/s^2 for X and Y: v^2 / R <= a / sqrt2.
  EXPECT_NEAR(t.vmax, std::sqrt(40 * 0.01 / std::numbers::sqrt2), 1e-12);
  // The programmed 10 inch/s is cut to the limit, about 0.53 inch/s.
  EXPECT_NEAR(t.vf, t.vmax, 1e-12);
  EXPECT_NEAR(t.tmin, 10.9456, 1e-9);

  config.General.ArcFactor = 2;
  ArcTiming doubled;
  ASSERT_TRUE(ArcTimingFor(config, modal, g, 1, 200.0, doubled, message));
  // The shortest time grows in proportion to the last argument, 200 * 10.9456 = 2189.12, and
  // ArcFactor multiplies that again.
  EXPECT_NEAR(doubled.tmin, 2 * 2189.12, 1e-9);
  // A slow machine: the shortest segment is longer than the feed's, so the feed is slowed.
  EXPECT_EQ(doubled.tf, doubled.tmin);
  // Segments that already last no longer than the shortest time are not split further.
  EXPECT_EQ(doubled.m, 1);

  modal.feed = 0;
  EXPECT_FALSE(ArcTimingFor(config, modal, g, 1, 1.0, t, message));
  EXPECT_EQ(message, "Zero or negative feed rate for arc.");
  // A positive feed gets past the check above, so the next failure comes from feed per revolution,
  // which needs a turning spindle.
  modal.feed = 1;
  modal.feed_mode = FeedMode::PerRevolution;
  EXPECT_FALSE(ArcTimingFor(config, modal, g, 1, 1.0, t, message));
  EXPECT_EQ(message, "Spindle velocity is negative or zero.");
}

TEST(ArcTiming, SlowFeedSubdividesSegments) {
  MachineConfig config = Mill();
  ModalState modal = ModalState::Initial(config);
  modal.feed = 6;  // 0.1 inch/s on a radius of 1: a segment of 0.001 rad lasts 0.01 s
  ArcGeometry g;
  std::string message;
  ASSERT_TRUE(ArcGeometryFor(config, Arc(1, RWords(1, 1, 1)), {}, g, message));
  ArcTiming t;
  ASSERT_TRUE(ArcTimingFor(config, modal, g, 1, 4.0, t, message));
  // Time for one geometric segment in ticks: arc length pi/2 at 0.1 inch/s, shared among the
  // segments.
  const double tf_geometric = kPi / 2 / 0.1 / g.segments * kTicksPerSecond;
  // Rounding down keeps each part at least as long as the shortest segment, here 10.9456 * 4 =
  // 43.78 ticks.
  EXPECT_EQ(t.m, static_cast<int>(std::trunc(tf_geometric / (10.9456 * 4))));
  EXPECT_EQ(t.segments, g.segments * t.m);
  // Splitting must change neither the feed nor the arc: the m parts together last as long as the
  // segment they replace, and the smaller dtheta still adds up to the whole sweep.
  EXPECT_NEAR(t.tf * t.m, tf_geometric, 1e-6);
  EXPECT_NEAR(t.dtheta, kPi / 2 / t.segments, 1e-15);
}

}  // namespace
}  // namespace moltrane
