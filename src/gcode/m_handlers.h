#pragma once
// The M-code handlers, one function per code as the M table names them: program stops, spindle,
// coolant, tool change, clamp, collet, drive enables, feed override, the spindle speed check,
// the PLC handshake and program flow. In dry verification they switch and wait for nothing.
#include "gcode/executor_parts.h"

namespace moltrane {

ResultCode ProgramHalt(ExecutorParts& parts);          // M00
ResultCode OptionalHalt(ExecutorParts& parts);         // M01
ResultCode ProgramEnd(ExecutorParts& parts);           // M02
ResultCode ProgramEndAndRewind(ExecutorParts& parts);  // M30

ResultCode SpindleClockwise(ExecutorParts& parts);                // M03
ResultCode SpindleCounterClockwise(ExecutorParts& parts);         // M04
ResultCode SpindleOff(ExecutorParts& parts);                      // M05
ResultCode ToolChange(ExecutorParts& parts);                      // M06
ResultCode CoolantA(ExecutorParts& parts);                        // M07
ResultCode CoolantB(ExecutorParts& parts);                        // M08
ResultCode CoolantOff(ExecutorParts& parts);                      // M09
ResultCode ClampClose(ExecutorParts& parts);                      // M10
ResultCode ClampOpen(ExecutorParts& parts);                       // M11
ResultCode SpindleClockwiseCoolant(ExecutorParts& parts);         // M13
ResultCode SpindleCounterClockwiseCoolant(ExecutorParts& parts);  // M14
ResultCode DrivesEnable(ExecutorParts& parts);                    // M17
ResultCode DrivesDisable(ExecutorParts& parts);                   // M18
ResultCode OrientedSpindleStop(ExecutorParts& parts);             // M19
ResultCode ColletOpen(ExecutorParts& parts);                      // M21
ResultCode ColletClose(ExecutorParts& parts);                     // M22
ResultCode FeedOverrideOn(ExecutorParts& parts);                  // M48
ResultCode FeedOverrideOff(ExecutorParts& parts);                 // M49
ResultCode SpindleSpeedCheck(ExecutorParts& parts);               // M50
ResultCode PlcOutputOff(ExecutorParts& parts);                    // M70
ResultCode PlcOutputOn(ExecutorParts& parts);                     // M71
ResultCode PlcWaitInactive(ExecutorParts& parts);                 // M72
ResultCode PlcWaitActive(ExecutorParts& parts);                   // M73
ResultCode FlowJump(ExecutorParts& parts);                        // M97
ResultCode FlowCall(ExecutorParts& parts);                        // M98
ResultCode FlowCallM60(ExecutorParts& parts);                     // M60
ResultCode FlowReturn(ExecutorParts& parts);                      // M99
ResultCode FlowReturnM62(ExecutorParts& parts);                   // M62

// The spindle switched off as M05 does (the emergency stop uses it): speed 0, outputs off.
void SwitchSpindleOff(ExecutorParts& parts);
// The spindle switched on in the given direction as M03/M04 do, without their coasting wait.
void SwitchSpindleOn(ExecutorParts& parts, bool clockwise);

}  // namespace moltrane
