/*
 * Turns the words of an arc block into what is needed to run the arc: centre, radius, start angle,
 * sweep, helix travel and segment count. Plane letters become axis numbers first, then the end
 * point is resolved, then the centre is found from R or from the centre words. Angles are measured
 * around that centre, so it must be settled before the sweep, and the sweep before the segments.
 * The first failing check sets the message and ends the work, leaving the geometry partly filled.
 */
#include "motion/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace moltrane {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// An offset this small counts as 0, so that a point on an axis gets a clean angle.
double Clean(double x) { return std::abs(x) <= 1e-6 ? 0 : x; }

// The cleaning matters just below the first axis: an offset of -1e-9 would otherwise come out near
// 2pi instead of 0.
double AngleOf(double first, double second) {
  double angle = std::atan2(Clean(second), Clean(first));
  if (angle < 0) angle += kTwoPi;
  return angle;
}

// Equal angles give a whole turn, not 0. Clockwise from pi/2 to 0 gives pi/2; clockwise from 0 to
// pi/2 lifts the start to 2pi and gives 3pi/2.
double Sweep(int direction, double theta0, double theta1, bool full_circle) {
  if (full_circle) return kTwoPi;
  double sweep = 0;
  if (direction < 0) {
    if (theta1 >= theta0) theta0 += kTwoPi;
    sweep = theta0 - theta1;
  } else {
    if (theta1 <= theta0) theta1 += kTwoPi;
    sweep = theta1 - theta0;
  }
  if (sweep < 0) sweep += kTwoPi;
  return sweep;
}

std::string MissingAxisText(char letter) {
  return std::string("ERROR! Axis \"") + letter + "\" required, not present on machine.";
}

double Resolve(std::optional<double> word, double start, bool incremental) {
  if (!word) return start;
  return incremental ? start + *word : *word;
}

}  // namespace

// Each pair is ordered so that first towards second is counter-clockwise seen from the positive
// helix axis; hence Z before X in the XZ plane.
PlaneLetters LettersOf(Plane plane) {
  switch (plane) {
    case Plane::XZ: return {'Z', 'X', 'Y', 'K', 'I'};
    case Plane::YZ: return {'Y', 'Z', 'X', 'J', 'K'};
    case Plane::XY: break;
  }
  return {'X', 'Y', 'Z', 'I', 'J'};
}

bool ArcGeometryFor(const MachineConfig& config, const ArcRequest& request, const AxisReals& start,
                    ArcGeometry& g, std::string& message) {
  const PlaneLetters letters = LettersOf(request.plane);
  const ArcWords& w = request.words;
  g = ArcGeometry{};
  g.first = config.AxisByLetter(letters.first);
  g.second = config.AxisByLetter(letters.second);
  g.third = config.AxisByLetter(letters.third);
  // A missing helix axis is an error only if its word was given; otherwise the arc stays flat.
  if (g.first == 0 || g.second == 0 || (w.third && g.third == 0)) {
    const char missing = g.first == 0 ? letters.first : g.second == 0 ? letters.second : letters.third;
    message = MissingAxisText(missing);
    return false;
  }
  const int f = g.first - 1, s = g.second - 1;
  const double inc_f = config.Axes[f].StepIncrement, inc_s = config.Axes[s].StepIncrement;
  g.start = g.end = start;
  g.end[f] = Resolve(w.first, start[f], request.incremental);
  g.end[s] = Resolve(w.second, start[s], request.incremental);
  if (g.third != 0) g.end[g.third - 1] = Resolve(w.third, start[g.third - 1], request.incremental);
  const double d_first = g.end[f] - start[f], d_second = g.end[s] - start[s];
  // Ends less than one step from the start on both axes count as a closed circle, whatever the
  // helix does.
  g.full_circle = (!w.first && !w.second) ||
                  (std::abs(d_first) < inc_f && std::abs(d_second) < inc_s);

  if (w.radius) {
    if (g.full_circle) {
      message = "Indeterminate case for a single point & radius";
      return false;
    }
    double r = *w.radius;
    const double chord = std::hypot(d_first, d_second);
    // Forgives an R that rounding left slightly short: chord 10, R 4.995 and steps of 0.005 give
    // 5.005, which spans the chord.
    if (std::abs(2 * r) < chord) r = r >= 0 ? r + inc_f + inc_s : r - inc_f - inc_s;
    if (std::abs(2 * r) < chord) {
      message = "Impossible geometry - radius is too short.";
      return false;
    }
    const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    const double mid_f = start[f] + d_first / 2, mid_s = start[s] + d_second / 2;
    // Unit vector square to the chord; the two possible centres lie h to either side of its
    // midpoint. The chord cannot be zero here, as full circles were refused above.
    const double u_f = d_second / chord, u_s = -d_first / chord;
    auto sweep_from = [&](double cf, double cs) {
      return Sweep(request.direction, AngleOf(start[f] - cf, start[s] - cs),
                   AngleOf(g.end[f] - cf, g.end[s] - cs), false);
    };
    g.centre_first = mid_f + h * u_f;
    g.centre_second = mid_s + h * u_s;
    const double sweep = sweep_from(g.centre_first, g.centre_second);
    // Positive R wants the sweep of at most pi, negative R the longer one. From (0,0) to (10,0)
    // with R 10, the first try is (5,-8.66): clockwise sweeps 60 degrees and keeps it,
    // counter-clockwise sweeps 300 and takes (5,8.66).
    if ((r > 0 && sweep > std::numbers::pi) || (r < 0 && sweep <= std::numbers::pi)) {
      g.centre_first = mid_f - h * u_f;
      g.centre_second = mid_s - h * u_s;
    }
    g.radius = std::abs(r);
  } else {
    if (!w.any_centre_word) {
      message = "Expected IJK or R parameters for interpolation";
      return false;
    }
    const bool relative = request.ijk_mode == 1 || (request.ijk_mode == 3 && request.incremental);
    // A centre word left out keeps the start's coordinate.
    auto centre = [&](std::optional<double> word, double from) {
      if (!word) return from;
      return relative ? from + *word : *word;
    };
    g.centre_first = centre(w.centre_first, start[f]);
    g.centre_second = centre(w.centre_second, start[s]);
    g.radius = std::hypot(start[f] - g.centre_first, start[s] - g.centre_second);
  }
  if (g.radius <= 0 || std::abs(g.radius) <= 1e-6) {
    message = "Arc of zero or negative radius.";
    return false;
  }
  g.start_angle = AngleOf(start[f] - g.centre_first, start[s] - g.centre_second);
  const double end_angle =
      g.full_circle ? g.start_angle : AngleOf(g.end[f] - g.centre_first, g.end[s] - g.centre_second);
  g.sweep = Sweep(request.direction, g.start_angle, end_angle, g.full_circle);
  if (g.full_circle) {
    g.end[f] = start[f];
    g.end[s] = start[s];
  }

  const double smallest = std::min(inc_f, inc_s);
  // One segment more than the whole steps along the arc keeps each shorter than the finer step:
  // radius 10, step 0.01 and a quarter turn give 1570.8, so 1571.
  const double segments = std::trunc(g.sweep / (smallest / g.radius)) + 1;
  double helix_steps = 0;
  if (g.third != 0) {
    g.dz = g.end[g.third - 1] - start[g.third - 1];
    helix_steps = std::abs(g.dz) / config.Axes[g.third - 1].StepIncrement;
  }
  // A radius or a helix far beyond any machine's travel: more segments than a count holds.
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  // Written as a negated test so that NaN is refused too, before the casts to a 32-bit count.
  if (!(segments <= kMost && std::nearbyint(helix_steps) <= kMost)) {
    message = "Arc too long: more steps than one move can count";
    return false;
  }
  g.segments = static_cast<std::int32_t>(segments);
  // A steep helix sets the count instead: 2000 helix steps over 1571 arc segments make 2000
  // segments, about one helix step each.
  if (helix_steps > g.segments) g.segments = RoundSteps(helix_steps);
  return true;
}

}  // namespace moltrane
