#pragma once
// The G-code handlers (motion, modes, coordinates, homing, probing, threading) and the canned
// cycles, one function per code as the G table names them.
#include "gcode/executor_parts.h"

namespace moltrane {

ResultCode RapidMove(ExecutorParts& parts);            // G0
ResultCode FeedMove(ExecutorParts& parts);             // G1
ResultCode ArcClockwise(ExecutorParts& parts);         // G2
ResultCode ArcCounterClockwise(ExecutorParts& parts);  // G3
ResultCode Dwell(ExecutorParts& parts);                // G4
ResultCode RefuseG16(ExecutorParts& parts);
ResultCode RefuseG72(ExecutorParts& parts);
ResultCode RefuseG73(ExecutorParts& parts);
ResultCode PlaneXY(ExecutorParts& parts);  // G17
ResultCode PlaneXZ(ExecutorParts& parts);  // G18
ResultCode PlaneYZ(ExecutorParts& parts);  // G19
ResultCode InchUnits(ExecutorParts& parts);       // G20, G70
ResultCode MillimetreUnits(ExecutorParts& parts);  // G21, G71
ResultCode Home(ExecutorParts& parts);              // G28
ResultCode ProbeMove(ExecutorParts& parts);         // G31
ResultCode ProbeScan(ExecutorParts& parts);         // G32
ResultCode SpindleSyncMove(ExecutorParts& parts);   // G33
ResultCode ProbeHoleCentre(ExecutorParts& parts);   // G50
ResultCode FixtureOffsetOff(ExecutorParts& parts);  // G53
ResultCode Fixture1(ExecutorParts& parts);          // G54..G59
ResultCode Fixture2(ExecutorParts& parts);
ResultCode Fixture3(ExecutorParts& parts);
ResultCode Fixture4(ExecutorParts& parts);
ResultCode Fixture5(ExecutorParts& parts);
ResultCode Fixture6(ExecutorParts& parts);
ResultCode Absolute(ExecutorParts& parts);           // G90
ResultCode Incremental(ExecutorParts& parts);        // G91
ResultCode SetCoordinates(ExecutorParts& parts);     // G92
ResultCode InverseTimeFeed(ExecutorParts& parts);    // G93
ResultCode FeedPerMinute(ExecutorParts& parts);      // G94
ResultCode FeedPerRevolution(ExecutorParts& parts);  // G95
ResultCode SetSpindleSpeed(ExecutorParts& parts);    // G97

// Canned cycles.
ResultCode ThreadingCycle(ExecutorParts& parts);  // G76
ResultCode TwoAxisCycle(ExecutorParts& parts);    // G77
ResultCode PeckCycle(ExecutorParts& parts);       // G78
ResultCode CancelCycle(ExecutorParts& parts);     // G80
ResultCode DrillCycle(ExecutorParts& parts);      // G81
ResultCode DrillDwellCycle(ExecutorParts& parts);  // G82
ResultCode PeckDrillCycle(ExecutorParts& parts);   // G83
ResultCode SpeedPeckCycle(ExecutorParts& parts);   // G178
ResultCode SpeedPeckDrillCycle(ExecutorParts& parts);  // G183

}  // namespace moltrane
