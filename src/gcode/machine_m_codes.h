#pragma once
// The M-code handlers of the M table: spindle, coolant, tool change, clamp, collet, drive
// enables, feed override, the spindle speed check and the PLC handshake. Program stops (M00 to
// M02, M30) and program flow (M97 to M99, M60, M62) have their own handlers.
#include <cstdint>
#include <span>

#include "gcode/m_code_parts.h"

namespace moltrane {

using MHandler = ResultCode (*)(MCodeParts& parts);

struct MHandlerEntry {
  std::int32_t code;
  MHandler handler;
};

// Every handler of this file by its code, in code order.
std::span<const MHandlerEntry> MachineMHandlers();
// The handler of `code`, or null.
MHandler FindMachineMHandler(std::int32_t code);

ResultCode SpindleClockwise(MCodeParts& parts);         // M03
ResultCode SpindleCounterClockwise(MCodeParts& parts);  // M04
ResultCode SpindleOff(MCodeParts& parts);               // M05; also the emergency stop's
ResultCode ToolChange(MCodeParts& parts);               // M06
ResultCode CoolantA(MCodeParts& parts);                 // M07
ResultCode CoolantB(MCodeParts& parts);                 // M08
ResultCode CoolantOff(MCodeParts& parts);               // M09
ResultCode ClampClose(MCodeParts& parts);               // M10
ResultCode ClampOpen(MCodeParts& parts);                // M11
ResultCode SpindleClockwiseCoolant(MCodeParts& parts);  // M13
ResultCode SpindleCounterClockwiseCoolant(MCodeParts& parts);  // M14
ResultCode DrivesEnable(MCodeParts& parts);             // M17
ResultCode DrivesDisable(MCodeParts& parts);            // M18
ResultCode OrientedSpindleStop(MCodeParts& parts);      // M19
ResultCode ColletOpen(MCodeParts& parts);               // M21
ResultCode ColletClose(MCodeParts& parts);              // M22
ResultCode FeedOverrideOn(MCodeParts& parts);           // M48
ResultCode FeedOverrideOff(MCodeParts& parts);          // M49
ResultCode SpindleSpeedCheck(MCodeParts& parts);        // M50
ResultCode PlcOutputOff(MCodeParts& parts);             // M70
ResultCode PlcOutputOn(MCodeParts& parts);              // M71
ResultCode PlcWaitInactive(MCodeParts& parts);          // M72
ResultCode PlcWaitActive(MCodeParts& parts);            // M73

}  // namespace moltrane
