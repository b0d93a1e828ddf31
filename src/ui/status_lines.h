#pragma once
// The texts of the status window, one function per line, read from the machine: the axis
// positions in the working units, the spindle, the gear, coolants, the operator switches, the
// tool and modes, the feed and its override, the modal G code with the fixture, the cycle count.
#include <string>
#include <vector>

#include "run/machine.h"

namespace moltrane {

// Every text of the window fits between its borders: 21 columns.
constexpr int kStatusTextWidth = 21;

// Axis 1..NumberOfAxes: marker, letter, ": ", the program position.
std::string AxisStatusLine(const Machine& machine, int axis);
// The line of an axis while it moves: " X: In Motion...".
std::string AxisMovingLine(const MachineConfig& config, int axis);
std::string SpindleStatusLine(const ModalState& modal);
// The speed map's gear text stands in the window only while the speed controller is configured.
bool GearTextShown(const Machine& machine);
std::string FeedStatusLine(const ModalState& modal, const MachineConfig& config);
std::string OverrideStatusLine(const ModalState& modal);
std::string ModalCodeStatusLine(const ModalState& modal);
std::string CycleCountStatusLine(const RunState& run);
// The window's content from row 3 down: the axes, then one line per row to the cycle count.
std::vector<std::string> StatusWindowLines(const Machine& machine);

}  // namespace moltrane
