/*
 * Maps M code numbers to their handlers through one constant table, which callers can take whole
 * or search by code.
 */
#include <array>

#include "gcode/machine_m_codes.h"

namespace moltrane {

namespace {

// The size must follow the rows: too small does not compile, too large adds entries with code 0
// and a null handler.
constexpr std::array<MHandlerEntry, 23> kHandlers = {{
    {3, SpindleClockwise},
    {4, SpindleCounterClockwise},
    {5, SpindleOff},
    {6, ToolChange},
    {7, CoolantA},
    {8, CoolantB},
    {9, CoolantOff},
    {10, ClampClose},
    {11, ClampOpen},
    {13, SpindleClockwiseCoolant},
    {14, SpindleCounterClockwiseCoolant},
    {17, DrivesEnable},
    {18, DrivesDisable},
    {19, OrientedSpindleStop},
    {21, ColletOpen},
    {22, ColletClose},
    {48, FeedOverrideOn},
    {49, FeedOverrideOff},
    {50, SpindleSpeedCheck},
    {70, PlcOutputOff},
    {71, PlcOutputOn},
    {72, PlcWaitInactive},
    {73, PlcWaitActive},
}};

}  // namespace

std::span<const MHandlerEntry> MachineMHandlers() { return kHandlers; }

// Scans row by row; 12, for example, matches none and gives null.
MHandler FindMachineMHandler(std::int32_t code) {
  for (const MHandlerEntry& entry : kHandlers) {
    if (entry.code == code) return entry.handler;
  }
  return nullptr;
}

}  // namespace moltrane
