#pragma once
// The " Scale Calculator ": the step size of an axis from the motor's steps per revolution, the
// screw's lead (threads per inch on an inch machine, pitch in millimetres on a millimetre one),
// the drive's micro steps and the gear ratio between motor and screw. The entries are kept from
// one call to the next, so a second axis like the first needs only OK.
#include <optional>
#include <string>

#include "report/operator.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

struct ScaleInputs {
  double steps_per_rev = 200;
  double threads_per_inch = 20;  // inch machines
  double pitch_mm = 1;           // millimetre machines
  double micro_steps = 1;
  std::string gear_ratio = "1:1";  // motor turns : screw turns
};

// pitch x screw turns / (steps x TPI x micro steps x motor turns), the lead of the other unit
// system taken as 1; none when the ratio is not two numbers or the product of all entries is
// not above zero.
std::optional<double> ScaleOf(const ScaleInputs& inputs, bool imperial);
// What the calculator shows after "Scale:" while the entries are edited.
std::string ScaleText(const ScaleInputs& inputs, bool imperial);

class ScaleCalculator {
 public:
  ScaleCalculator(EventLoop& loop, const Palette& palette, Operator& op) : loop_(loop), palette_(palette), op_(op) {}

  // True with `step` set when OK closed it on usable entries; Cancel or Esc leave `step` alone.
  bool Run(bool imperial, double& step);
  const ScaleInputs& Kept() const { return kept_; }

 private:
  EventLoop& loop_;
  const Palette& palette_;
  Operator& op_;
  ScaleInputs kept_;
};

}  // namespace moltrane
