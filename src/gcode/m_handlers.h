#pragma once
// The M-code handlers, one function per code as the M table names them.
#include "gcode/executor_parts.h"

namespace moltrane {

ResultCode ProgramHalt(ExecutorParts& parts);          // M0
ResultCode OptionalHalt(ExecutorParts& parts);         // M1
ResultCode ProgramEnd(ExecutorParts& parts);           // M2
ResultCode ProgramEndAndRewind(ExecutorParts& parts);  // M30

// The spindle switched off as M05 does (the emergency-stop path uses it).
void SwitchSpindleOff(ExecutorParts& parts);
// The spindle switched on in the given direction as M03/M04 do, without their coasting wait.
void SwitchSpindleOn(ExecutorParts& parts, bool clockwise);

}  // namespace moltrane
