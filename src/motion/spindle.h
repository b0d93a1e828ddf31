#pragma once
// The spindle's outputs as one thing: M03, M04 and M05, the emergency stop, its Continue and
// the pause in the middle of a move all switch the spindle through it, so the power and
// direction lines, the relay settle wait and the speed controller's enable never disagree.
// It switches outputs only; the spindle fields of the modal state belong to the callers.
#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

class Spindle {
 public:
  virtual ~Spindle() = default;
  // Power off and the speed controller stopped. No wait.
  virtual void Off() = 0;
  // The direction line, `RelaySettleTime(ms)`, the power line, the speed controller running.
  virtual void On(bool clockwise) = 0;
  // The S word: the speed controller moves to the modal spindle speed.
  virtual ResultCode ApplySpeed(ProblemText& problem) = 0;
  // M05: the speed controller back at speed 0, so a later M03 without S runs at 0.
  virtual void SpeedToZero() = 0;
};

}  // namespace moltrane
