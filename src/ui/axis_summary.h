#pragma once
// The four lines under the axis dialog's fields that tell what the speeds mean at the current
// step size: the start and top speeds in units per minute, the time the ramp between them takes
// and the distance it covers. With no acceleration the ramp never ends: "Accel!" stands in for
// its time and its distance.
#include <array>
#include <string>

namespace moltrane {

struct AxisSpeeds {
  double step_increment;  // units per step
  double acceleration;    // Hz/s
  double start_speed;     // Hz
  double max_speed;       // Hz
};

std::array<std::string, 4> AxisSummaryLines(const AxisSpeeds& speeds, const std::string& units);

}  // namespace moltrane
