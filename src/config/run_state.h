#pragma once
// The run state that handlers, motion and run control share.
#include <cstdint>

namespace moltrane {

// The numbers are the ones the system has always used (4 is idle).
enum class RunMode : std::uint8_t {
  Running = 0,
  DryVerify = 1,  // no motion, no outputs; handlers skip operator stops
  Mdi = 2,
  SingleStep = 3,
  Idle = 4,
};

struct RunState {
  RunMode mode = RunMode::Idle;
  double estimated_run_time_s = 0;  // added up by dry verification
  long CycleCounter = 0;

  bool DryVerify() const { return mode == RunMode::DryVerify; }
};

}  // namespace moltrane
