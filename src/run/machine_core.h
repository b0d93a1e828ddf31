#pragma once
// The running machine: the machine object joined to a clock and port registers, with the time
// base, the port bank, the axis drive and the handlers' motion built on them. Run control, MDI
// and the headless runs execute blocks through it.
#include <string_view>

#include "gcode/block_parser.h"
#include "gcode/executor_parts.h"
#include "gcode/port_machine_motion.h"
#include "motion/axis_drive.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/port_registers.h"
#include "platform/tick_source.h"
#include "run/machine.h"

namespace moltrane {

class MachineCore {
 public:
  MachineCore(Machine& machine, TickSource& ticks, PortRegisters& registers);
  MachineCore(const MachineCore&) = delete;
  MachineCore& operator=(const MachineCore&) = delete;

  ExecutorParts Executor(DiskPanels* disk = nullptr);
  ParserParts Parser();
  // Parses and executes one line.
  ResultCode RunLine(std::string_view line, DiskPanels* disk = nullptr);
  // The handlers move through `motion` from now on (a move list records and passes on).
  void UseMotion(MachineMotion& motion) { motion_ = &motion; }
  MachineMotion& Motion() { return *motion_; }
  PortMachineMotion& PortMotion() { return port_motion_; }

  Machine& machine;
  TimeBase time_base;
  PortBank ports;
  AxisDrive drive;

 private:
  PortMachineMotion port_motion_;
  MachineMotion* motion_;
};

// Start-up: the feed rate becomes Default_Feed when that is above 0.
void ApplyDefaultFeed(Machine& machine);
// The configuration load's last step: the machine type's default plane ("G17" for a mill,
// "G18" for a lathe) selected by executing that block.
void SelectDefaultPlane(MachineCore& core);

}  // namespace moltrane
