#pragma once
// The speeds and segment times of an arc: the feed by its mode, the axes' speed and
// acceleration limits, the centripetal limit, and segments no shorter than the loop can time.
#include <cstdint>
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "motion/arc_geometry.h"

namespace moltrane {

struct ArcTiming {
  double length = 0;        // path length, native units
  double vmax = 0, vs = 0, vf = 0;  // in-plane speeds, native units per second
  double a = 0;             // native units per second squared
  double alpha = 0;         // radians per tick squared
  double omega_start = 0;   // radians per tick
  double tm = 0, tf = 0, ts = 0;  // segment times in ticks: at top speed, at feed, at start speed
  double tmin = 0;          // shortest allowed segment, ticks
  std::int16_t m = 1;       // subdivision of the geometric segments
  std::int32_t segments = 0;
  double dtheta = 0;        // signed segment angle
};

// The shortest segment time: 1.6 x 6.841 x ArcFactor x MeanReadLatency ticks.
inline double ShortestSegmentTicks(double arc_factor, double mean_read_latency) {
  return 1.6 * 6.841 * arc_factor * mean_read_latency;
}

// True with `timing` filled, or false with the message set.
bool ArcTimingFor(const MachineConfig& config, const ModalState& modal, const ArcGeometry& g,
                  int direction, double mean_read_latency, ArcTiming& timing, std::string& message);

}  // namespace moltrane
