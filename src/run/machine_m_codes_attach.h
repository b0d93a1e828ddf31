#pragma once
// Puts the machine M codes (spindle, coolant, tool change, clamp, collet, drives, override, the
// spindle check, the PLC handshake) and the speed map's gear codes in front of the
// unknown-M-code hook of a running machine, so that the block executor reaches them. Each code
// is dispatched as from the M table: ProblemText holds the code number when its handler starts.
#include <functional>

#include "motion/spindle_speed.h"
#include "run/machine_core.h"

namespace moltrane {

// `disk_panels` gives the run window's panels while a program runs from disk (the tool change
// then asks there) and null otherwise; `spindle_speed`, when given, is the speed controller M03 to M05 switch,
// S words set through ApplySpindleSpeed and whose gear codes M40 to M46 join. `core` and `spindle_speed` outlive the hook.
void AttachMachineMCodes(MachineCore& core, std::function<DiskPanels*()> disk_panels,
                         SpindleSpeedUnit* spindle_speed = nullptr);

}  // namespace moltrane
