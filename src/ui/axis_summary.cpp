/*
 * Turns step rates into the travel speeds, ramp time and ramp distance shown to the user, assuming
 * constant acceleration.
 */
#include "ui/axis_summary.h"

#include "ui/decimal_text.h"

namespace moltrane {

namespace {
constexpr int kDecimals = 4;
constexpr const char* kNoAcceleration = "Accel!";
}  // namespace

std::array<std::string, 4> AxisSummaryLines(const AxisSpeeds& s, const std::string& units) {
  // Steps per second times units per step times 60: at 0.001 units per step, 1100 Hz is 66 units
  // per minute.
  const double per_minute = s.step_increment * 60;
  std::array<std::string, 4> lines;
  lines[0] = "Start speed is " + DecimalText(s.start_speed * per_minute, kDecimals) + " " + units + "/m.";
  lines[1] = "Max speed of   " + DecimalText(s.max_speed * per_minute, kDecimals) + " " + units + "/m";
  // Returns before the division by acceleration below.
  if (s.acceleration == 0) {
    lines[2] = std::string("is reached in  ") + kNoAcceleration;
    lines[3] = std::string("while moving   ") + kNoAcceleration;
    return lines;
  }
  // From 100 to 1100 Hz at 500 Hz/s takes 2 s; the mean of 600 Hz at 0.001 units per step then
  // covers 1.2 units.
  const double ramp_s = (s.max_speed - s.start_speed) / s.acceleration;
  // The ramp rises evenly from the start speed, so it covers the mean of its two ends.
  const double ramp_distance = (s.max_speed + s.start_speed) / 2 * s.step_increment * ramp_s;
  lines[2] = "is reached in  " + DecimalText(ramp_s, kDecimals) + " sec";
  lines[3] = "while moving   " + DecimalText(ramp_distance, kDecimals) + " " + units + ".";
  return lines;
}

}  // namespace moltrane
