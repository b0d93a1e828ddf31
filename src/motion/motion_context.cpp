#include "motion/motion_context.h"

namespace moltrane {

AxisReals ProgramOffsets(const MotionContext& ctx) {
  // The program position of machine zero, by the offset rule itself.
  return OffsetPositions(ctx.config, AxisReals{}, ctx.modal, ctx.tools, ctx.fixtures);
}

void UpdateProgramPosition(MotionContext& ctx) {
  ApplyOffsets(ctx.config, ctx.state, ctx.modal, ctx.tools, ctx.fixtures);
}

}  // namespace moltrane
