#pragma once
// The " Set Axis Count " dialog: how many axes the machine has, 1 to 8. An axis taken into the
// count without a letter gets "?", the mark of an axis still to be set up.
#include "config/machine_config.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

class AxisCountDialog {
 public:
  AxisCountDialog(MachineConfig& config, EventLoop& loop, const Palette& palette)
      : config_(config), loop_(loop), palette_(palette) {}

  // True when OK set the count.
  bool Run();

 private:
  MachineConfig& config_;
  EventLoop& loop_;
  const Palette& palette_;
};

}  // namespace moltrane
