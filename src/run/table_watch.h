#pragma once
// Where the simulated table of a headless run should stand: at MachinePosition, apart from what
// redefined the position without moving the table by as much. G92 sets the position where the
// table is; homing drives the table to its switch and sets the position there. It sits in front
// of the machine's motion, as the move list does, to see the position change between moves.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "config/machine_config.h"
#include "gcode/motion_in_front.h"

namespace moltrane {

class TableWatch final : public MotionInFront {
 public:
  // `table` is where the simulated table of axis 1..8 is now (native units); the table starts
  // where the position is.
  TableWatch(HandlerMotion& inner, const MachineConfig& config, const MachineState& state,
             std::function<double(int axis)> table);

  ResultCode MoveTo(const AxisReals& target, std::uint16_t flags) override;
  ResultCode MoveArc(const ArcRequest& request) override;

  // The axes (1..) whose table stands more than half a step from where it should.
  std::vector<int> AxesAway();

 private:
  void TakeRedefinitions();

  const MachineConfig& config_;
  const MachineState& state_;
  std::function<double(int)> table_;
  AxisReals table_less_position_{};  // where the table should be, less MachinePosition
  AxisReals position_after_move_{};
  // Axes a homing move took: where the homing leaves the table is where it found the switch.
  std::array<bool, kMaxAxes> homed_{};
};

// Says on `log` what the drives saw: the number of timing violations and the axes away from
// the position, a line each. True when there was nothing to say.
bool ReportDrives(std::FILE* log, const MachineConfig& config, std::uint64_t violations,
                  const std::vector<int>& axes_away);

}  // namespace moltrane
