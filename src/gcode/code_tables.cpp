/*
 * Turns a G or M code number into the function that carries it out. Two hand-written lists of code
 * and handler pairs are spread out while compiling into arrays indexed by the code itself, and
 * both public lookups read those arrays through one bounds-checked helper. Nothing here changes at
 * run time, so lookups need no set-up and may come in any order.
 */
#include "gcode/code_tables.h"

#include <array>

#include "gcode/g_handlers.h"
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

struct TableEntry {
  std::int32_t code;
  CodeHandler handler;
};

// Row order does not affect the lookup, and the array length follows from the rows, so a new code
// needs only a new row. Codes may share a handler: 20 and 70 both give InchUnits.
constexpr std::array kGTable{
    TableEntry{0, RapidMove},          TableEntry{1, FeedMove},
    TableEntry{2, ArcClockwise},       TableEntry{3, ArcCounterClockwise},
    TableEntry{4, Dwell},              TableEntry{16, RefuseG16},
    TableEntry{17, PlaneXY},           TableEntry{18, PlaneXZ},
    TableEntry{19, PlaneYZ},           TableEntry{20, InchUnits},
    TableEntry{21, MillimetreUnits},   TableEntry{28, Home},
    TableEntry{31, ProbeMove},         TableEntry{32, ProbeScan},
    TableEntry{33, SpindleSyncMove},   TableEntry{50, ProbeHoleCentre},
    TableEntry{53, FixtureOffsetOff},  TableEntry{54, Fixture1},
    TableEntry{55, Fixture2},          TableEntry{56, Fixture3},
    TableEntry{57, Fixture4},          TableEntry{58, Fixture5},
    TableEntry{59, Fixture6},          TableEntry{70, InchUnits},
    TableEntry{71, MillimetreUnits},   TableEntry{72, RefuseG72},
    TableEntry{73, RefuseG73},         TableEntry{76, ThreadingCycle},
    TableEntry{77, TwoAxisCycle},      TableEntry{78, PeckCycle},
    TableEntry{80, CancelCycle},       TableEntry{81, DrillCycle},
    TableEntry{82, DrillDwellCycle},   TableEntry{83, PeckDrillCycle},
    TableEntry{90, Absolute},          TableEntry{91, Incremental},
    TableEntry{92, SetCoordinates},    TableEntry{93, InverseTimeFeed},
    TableEntry{94, FeedPerMinute},     TableEntry{95, FeedPerRevolution},
    TableEntry{97, SetSpindleSpeed},   TableEntry{178, SpeedPeckCycle},
    TableEntry{183, SpeedPeckDrillCycle},
};

// Codes 40 to 46, which GearSelectionHook answers, have no row here, so their lookup gives null.
constexpr std::array kMTable{
    TableEntry{0, ProgramHalt},
    TableEntry{1, OptionalHalt},
    TableEntry{2, ProgramEnd},
    TableEntry{3, SpindleClockwise},
    TableEntry{4, SpindleCounterClockwise},
    TableEntry{5, SpindleOff},
    TableEntry{6, ToolChange},
    TableEntry{7, CoolantA},
    TableEntry{8, CoolantB},
    TableEntry{9, CoolantOff},
    TableEntry{10, ClampClose},
    TableEntry{11, ClampOpen},
    TableEntry{13, SpindleClockwiseCoolant},
    TableEntry{14, SpindleCounterClockwiseCoolant},
    TableEntry{17, DrivesEnable},
    TableEntry{18, DrivesDisable},
    TableEntry{19, OrientedSpindleStop},
    TableEntry{21, ColletOpen},
    TableEntry{22, ColletClose},
    TableEntry{30, ProgramEndAndRewind},
    TableEntry{48, FeedOverrideOn},
    TableEntry{49, FeedOverrideOff},
    TableEntry{50, SpindleSpeedCheck},
    TableEntry{60, FlowCallM60},
    TableEntry{62, FlowReturnM62},
    TableEntry{70, PlcOutputOff},
    TableEntry{71, PlcOutputOn},
    TableEntry{72, PlcWaitInactive},
    TableEntry{73, PlcWaitActive},
    TableEntry{97, FlowJump},
    TableEntry{98, FlowCall},
    TableEntry{99, FlowReturn},
};

// Every G and M code of the tables is below this (one at or above it fails the build): a code is
// then its own index into a list of handlers, where a search would pass the table's entries one
// by one for every block.
constexpr std::int32_t kCodeLimit = 200;

template <std::size_t N>
constexpr std::array<CodeHandler, kCodeLimit> ByCode(const std::array<TableEntry, N>& table) {
  // The empty braces set each slot to null, so a number without a row, such as G5, reads as "no
  // handler".
  std::array<CodeHandler, kCodeLimit> handlers{};
  // A negative code becomes a huge index in the cast and stops the build as well. A code listed
  // twice does not: the later row replaces the earlier one.
  for (const TableEntry& e : table) handlers[static_cast<std::size_t>(e.code)] = e.handler;
  return handlers;
}

// Being constexpr forces ByCode to run in the compiler, which is what turns a bad index into a
// build error.
constexpr std::array kGHandlers = ByCode(kGTable);
constexpr std::array kMHandlers = ByCode(kMTable);

CodeHandler Find(const std::array<CodeHandler, kCodeLimit>& handlers, std::int32_t code) {
  // Both bounds are tested before the cast, so -1 and 200 give null instead of reading outside the
  // array.
  return code >= 0 && code < kCodeLimit ? handlers[static_cast<std::size_t>(code)] : nullptr;
}

}  // namespace

// The two number spaces are separate: 3 is ArcCounterClockwise here and SpindleClockwise in the M
// lookup.
CodeHandler GHandlerFor(std::int32_t code) { return Find(kGHandlers, code); }
CodeHandler MHandlerFor(std::int32_t code) { return Find(kMHandlers, code); }

}  // namespace moltrane
