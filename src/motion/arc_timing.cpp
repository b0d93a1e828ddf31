/*
 * Turns a feed and an arc's geometry into the in-plane speeds, angular acceleration and segment
 * times a loop needs to run it. The feed is first brought to units per minute, then capped by the
 * axes' limits and by curvature. Segment times follow from those speeds, and last the segments are
 * either slowed or subdivided to suit the shortest time allowed.
 */
#include "motion/arc_timing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "motion/step_plan.h"

namespace moltrane {

bool ArcTimingFor(const MachineConfig& config, const ModalState& modal, const ArcGeometry& g,
                  int direction, double mean_read_latency, ArcTiming& t, std::string& message) {
  // A reused struct carries nothing over; after a false return at most length has been filled.
  t = ArcTiming{};
  if (modal.feed <= 0) {
    message = "Zero or negative feed rate for arc.";
    return false;
  }
  const double plane_length = g.sweep * g.radius;
  t.length = std::hypot(g.dz, plane_length);
  double f = modal.feed;
  switch (modal.feed_mode) {
    case FeedMode::PerMinute: break;
    case FeedMode::PerRevolution:
      if (modal.spindle_speed <= 0) {
        message = "Spindle velocity is negative or zero.";
        return false;
      }
      f = modal.feed * modal.spindle_speed;
      break;
    // The feed counts arcs per minute here: length 5 at feed 2 gives 10 units a minute, half a
    // minute for the arc.
    case FeedMode::InverseTime: f = t.length * modal.feed; break;
  }
  f *= modal.feed_override;
  // Shares of the path speed in the plane and along the helix: 30 in the plane with dz 40 gives
  // length 50, so 0.6 and 0.8.
  const double kp = plane_length / t.length;
  const double kz = std::abs(g.dz) / t.length;

  const AxisConfig& first = config.Axis(g.first);
  const AxisConfig& second = config.Axis(g.second);
  // A start speed of 0 would make the first segment wait for ever.
  auto start_speed = [](const AxisConfig& axis) {
    return axis.StepIncrement * (axis.StartSpeed > 0 ? axis.StartSpeed : kLowestStepRate_hz);
  };
  // Dividing by kp or kz turns an axis limit into a path speed, so plane and helix limits can be
  // compared; multiplying by kp later returns to in-plane speed.
  double vmax = std::min(first.StepIncrement * first.MaxSpeed, second.StepIncrement * second.MaxSpeed) / kp;
  double vs = std::min(start_speed(first), start_speed(second)) / kp;
  t.a = std::min(first.StepIncrement * first.Acceleration, second.StepIncrement * second.Acceleration);
  if (g.third != 0 && g.dz != 0) {
    const AxisConfig& helix = config.Axis(g.third);
    vmax = std::min(vmax, helix.StepIncrement * helix.MaxSpeed / kz);
    vs = std::min(vs, start_speed(helix) / kz);
    t.a = std::min(t.a, helix.StepIncrement * helix.Acceleration);
  }
  vmax *= kp;
  if (vmax * vmax / g.radius > t.a / std::numbers::sqrt2)
    vmax = std::sqrt(t.a * g.radius / std::numbers::sqrt2);
  t.vmax = vmax;
  t.vf = std::min(f / 60 * kp, vmax);
  t.vs = std::min(vs * kp, t.vf);

  constexpr double k = kTicksPerSecond;
  t.alpha = t.a / g.radius / (k * k);
  t.omega_start = t.vs / g.radius / k;
  const double n = g.segments;
  t.tm = plane_length / t.vmax / n * k;
  t.tf = plane_length / t.vf / n * k;
  t.ts = plane_length / t.vs / n * k;
  t.tmin = ShortestSegmentTicks(config.General.ArcFactor, mean_read_latency);
  t.segments = g.segments;
  if (t.tf < t.tmin) {  // the feed is slowed to what the loop can time
    t.m = 1;
    t.tf = t.tmin;
    t.ts = std::max(t.ts, t.tf);
  } else {
    // Kept within the counters' range: a crawl on a fast machine would otherwise overflow them.
    const double room = std::min(32767.0, std::floor(2147483647.0 / t.segments));
    // Truncation keeps each piece at or above tmin: tf 1000 with tmin 300 gives m = 3 and tf
    // 333.3.
    t.m = static_cast<std::int16_t>(std::max(1.0, std::min(std::trunc(t.tf / t.tmin), room)));
    t.segments *= t.m;
    t.tf /= t.m;
    t.ts /= t.m;
  }
  t.dtheta = direction * g.sweep / t.segments;
  return true;
}

}  // namespace moltrane
