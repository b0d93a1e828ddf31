#include "motion/motion_offsets.h"

namespace moltrane {

void InstallOffsetHooks(MotionHooks& hooks, OffsetParts& parts) {
  hooks.apply_offsets = [&parts] { ApplyOffsets(parts); };
  // The offsets alone: the program position of machine zero, by the same rule.
  hooks.program_offsets = [&parts] {
    MachineState zero;
    ApplyOffsets(parts.config, zero, parts.modal, parts.tools, parts.fixtures);
    return zero.ProgramPosition;
  };
}

}  // namespace moltrane
