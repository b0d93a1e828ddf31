// The arc loop's point on the circle, turned segment by segment, stays on the angle the loop
// stands at: over a whole arc of small segments, across a change of the segment's angle, in
// both directions. A step decision is made a millionth of a unit from the threshold, so the
// point may not stray by anything near that on the largest radius.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "motion/arc_rotation.h"

namespace moltrane {
namespace {

TEST(ArcRotation, FollowsTheAngleOverLongArcsAndAngleChanges) {
  struct Case {
    const char* name;
    double start;
    double dtheta;
    int segments;
    int change_at;         // segment at which the angle per segment changes; 0 never
    double changed_dtheta;
  };
  constexpr double kPi = std::numbers::pi;
  const Case cases[] = {
      {"a full circle of a million segments", 0.3, 2 * kPi / 1.0e6, 1000000, 0, 0},
      {"clockwise from near 2 pi", 2 * kPi - 1e-3, -1.7e-5, 400000, 0, 0},
      {"a feed override halves the angle", 1.0, 3.0e-4, 20000, 7001, 1.5e-4},
      {"the angle changes every few segments", 4.0, 1.0e-3, 5000, 3, 1.0e-3 + 1e-12},
  };
  for (const Case& c : cases) {
    detail::ArcRotation point;
    double theta = c.start;
    double dtheta = c.dtheta;
    point.Start(theta, dtheta);
    double worst = 0;
    for (int n = 1; n <= c.segments; ++n) {
      if (c.change_at != 0 && n % c.change_at == 0) dtheta = dtheta == c.dtheta ? c.changed_dtheta : c.dtheta;
      theta += dtheta;
      point.Turn(theta, dtheta);
      worst = std::max(worst, std::abs(point.Cos() - std::cos(theta)));
      worst = std::max(worst, std::abs(point.Sin() - std::sin(theta)));
    }
    // On a radius of 1000 units: within a hundred-thousandth of the millionth.
    EXPECT_LT(worst * 1000, 1e-11) << c.name;
  }
}

}  // namespace
}  // namespace moltrane
