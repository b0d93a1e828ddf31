#pragma once
// A position watch that keeps every position it was told, for the tests of the runs that tell it.
#include <vector>

#include "ui/run_position_watch.h"

namespace moltrane::testing {

struct RecordingPositionWatch final : RunPositionWatch {
  void BlockDone(const AxisReals& machine_position) override { positions.push_back(machine_position); }
  std::vector<AxisReals> positions;
};

}  // namespace moltrane::testing
