#pragma once
// Told where the machine is after every block a program run executes, whatever its source (the
// edit window or a file from disk): the toolpath preview marks the position while it is open.
#include "motion/step_plan.h"

namespace moltrane {

class RunPositionWatch {
 public:
  virtual ~RunPositionWatch() = default;
  // `machine_position`: MachinePosition after the block, machine coordinates.
  virtual void BlockDone(const AxisReals& machine_position) = 0;
};

}  // namespace moltrane
