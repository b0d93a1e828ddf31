#pragma once
// The jog increments: per axis the selected element of the inch or the millimetre table, the
// distance it stands for in native units, and the synchronising of the selections.
#include <string>

#include "config/machine_config.h"

namespace moltrane {

JogUnitTable& JogTable(JogIncrements& jog, bool imperial);
const JogUnitTable& JogTable(const JogIncrements& jog, bool imperial);

// The selected element 1..10 of the axis in those jog units.
int IncrementIndex(const MachineConfig& config, int axis, bool imperial);
// The element the axis's index points to, in native units for a linear axis (degrees for an
// angular one).
double JogIncrement(const MachineConfig& config, int axis, bool imperial);
// The element as the panel shows it: the number and " in.", " mm." or the degree sign.
std::string JogIncrementText(const MachineConfig& config, int axis, bool imperial);

// K / J: the axis's index +1 (at most 10) or -1 (at least 1); nothing else changes.
void StepIncrementIndex(MachineConfig& config, int axis, bool imperial, int step);
// A digit key: the axis takes element `index`, and the sync settings spread it.
void SelectIncrement(MachineConfig& config, int axis, bool imperial, int index);

}  // namespace moltrane
