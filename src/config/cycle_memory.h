#pragma once
// What the drilling cycles remember from one hole to the next, so that a line of bare X and Y
// words drills the next hole like the last one. Cleared at start-up and by G80.
#include <cstdint>

namespace moltrane {

struct CycleMemory {
  bool x_given = false, y_given = false, z_given = false, r_given = false, q_given = false;
  double x = 0, y = 0;  // last hole, program coordinates, native units
  double z = 0;         // bottom of the last hole
  double r = 0;         // retract level of the last hole (a Z value)
  std::int32_t p = -1;  // last dwell, ms; -1 none
  double q = 0;         // last peck depth, signed toward the hole bottom

  void Clear() { *this = CycleMemory{}; }
};

}  // namespace moltrane
