#pragma once
// The arc loop's timing in closed form, for dry verification: per piece (the stretch between two
// quadrant boundaries where backlash is taken up, or the whole arc) the angular ramp as the loop
// runs it, and the take-up steps before and between the pieces.
//
// Per segment the loop waits the segment time t it holds, then ramps: accelerating,
// w' = sqrt(w^2 + 2 alpha dtheta) and t = (w' - w) / alpha, at least tf; decelerating once the
// segments left are no more than the ramp count, w' = sqrt(w^2 - 2 alpha dtheta) and
// t = (w - w') / alpha. These are exact kinematics of constant angular acceleration, so every
// sum of segment times telescopes into a difference of speeds.
#include <cstdint>

#include "config/machine_config.h"
#include "motion/arc_geometry.h"
#include "motion/arc_timing.h"

namespace moltrane {

// The segment time (ticks) and angular speed (radians per tick) the loop carries from one piece
// into the next.
struct ArcRamp {
  double t_ticks = 0;
  double omega = 0;
};

// Ticks from the first segment of a piece of `segments` segments to its last; `ramp` comes in
// as the piece starts and leaves as it ends.
double ArcPieceTicks(const ArcTiming& timing, std::int32_t segments, ArcRamp& ramp);

// Ticks the whole arc takes: its pieces and the backlash taken up at the start and at quadrant
// boundaries. Records each plane axis's new LastBacklashDir as the run does.
double ArcRunTicks(MachineConfig& config, const ArcGeometry& g, const ArcTiming& timing,
                   int direction, double read_ticks);

}  // namespace moltrane
