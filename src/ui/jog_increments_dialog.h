#pragma once
// The " Jog Increments " dialog: the ten jog step sizes of each unit system. AutoLoad fills the
// native column from the finest step of the axes upward (1, 4, 10, 40 ... 40000 steps); the copy
// button fills the other column from the native one.
#include "config/machine_config.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

// How many steps of the finest axis each element of AutoLoad is.
inline constexpr double kAutoLoadSteps[kJogElements] = {1, 4, 10, 40, 100, 400, 1000, 4000, 10000, 40000};

class JogIncrementsDialog {
 public:
  JogIncrementsDialog(MachineConfig& config, EventLoop& loop, const Palette& palette)
      : config_(config), loop_(loop), palette_(palette) {}

  // True when OK stored both columns.
  bool Run();

 private:
  MachineConfig& config_;
  EventLoop& loop_;
  const Palette& palette_;
};

}  // namespace moltrane
