#pragma once
// The machine position kept between runs in the configuration file: each axis's position and
// last backlash direction, and the persistent operator modes. Read once after the load, written
// once at exit; progress goes to the pending report line.
#include "config/config_parts.h"
#include "config/offset_tables.h"

namespace moltrane {

// Called once by start-up after the configuration load, whether or not it succeeded.
void RestorePosition(ConfigParts& parts, const ToolTable& tools, const FixtureTable& fixtures);
// Called once at exit. With MachineState::NoPositionSave (-NOPOS) only the modes are written.
void SavePosition(ConfigParts& parts);

// The section "Persistent", also written by every configuration save.
void WritePersistentModes(IniFile& ini, const MachineState& state, const ModalState& modal);

}  // namespace moltrane
