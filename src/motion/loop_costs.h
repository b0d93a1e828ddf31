#pragma once

namespace moltrane {

// What a pass of the step loop costs besides its ramps: a reading of the time base and the step
// pulse width, in ticks; and the wait before an axis reverses.
struct LoopCosts {
  double read_ticks = 1;
  double pulse_ticks = 0;
  double reverse_delay_ms = 0;
};

}  // namespace moltrane
