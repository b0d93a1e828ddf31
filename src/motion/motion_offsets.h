#pragma once
// Wires the motion layer's offset hooks to the tool and fixture tables and the offset rule, so
// that moves convert their targets and recompute ProgramPosition exactly as the rest of the
// machine does.
#include "config/offset_tables.h"
#include "motion/motion_context.h"

namespace moltrane {

// `parts` must outlive the hooks.
void InstallOffsetHooks(MotionHooks& hooks, OffsetParts& parts);

}  // namespace moltrane
