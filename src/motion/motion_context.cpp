#include "motion/motion_context.h"

namespace moltrane {

AxisReals ProgramOffsets(const MotionContext& ctx) {
  // The program position of machine zero, by the offset rule itself.
  return OffsetPositions(ctx.config, AxisReals{}, ctx.modal, ctx.tools, ctx.fixtures);
}

void UpdateProgramPosition(MotionContext& ctx) {
  ApplyOffsets(ctx.config, ctx.state, ctx.modal, ctx.tools, ctx.fixtures);
}

AxisReals ProgramToMachine(const MotionContext& ctx, const AxisReals& program) {
  const AxisReals offset = ProgramOffsets(ctx);
  AxisReals machine{};
  for (int i = 0; i < kMaxAxes; ++i) machine[i] = program[i] - offset[i];
  return machine;
}

}  // namespace moltrane
