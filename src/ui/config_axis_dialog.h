#pragma once
// The " Configure Axis " dialog: every setting of one axis, four lines that say what its speeds
// mean, the scale calculator beside the step size, and Prev and Next to the axes around it. An
// axis is stored only when it passes the checks of leaving it (Prev, Next, OK); Cancel and Esc
// drop what was edited on the axis shown.
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/scale_calculator.h"

namespace moltrane {

class ConfigAxisDialog {
 public:
  ConfigAxisDialog(Machine& machine, EventLoop& loop, const Palette& palette, ScaleCalculator& calculator)
      : m_(machine), loop_(loop), palette_(palette), calculator_(calculator) {}

  // Opens on axis `number` (1..NumberOfAxes); true when any axis was stored.
  bool Run(int number);

 private:
  enum class Leave : std::uint8_t { Prev, Next, Done, Cancelled };
  Leave RunAxis(int number);
  void Report(ResultCode code, const std::string& text);

  Machine& m_;
  EventLoop& loop_;
  const Palette& palette_;
  ScaleCalculator& calculator_;
};

}  // namespace moltrane
