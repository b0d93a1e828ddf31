#include "motion/motion_context.h"

namespace moltrane {
namespace {
AxisReals Offsets(MotionContext& ctx) {
  return ctx.hooks.program_offsets ? ctx.hooks.program_offsets() : AxisReals{};
}
}  // namespace

void UpdateProgramPosition(MotionContext& ctx) {
  const AxisReals offset = Offsets(ctx);
  for (int i = 0; i < kMaxAxes; ++i)
    ctx.state.ProgramPosition[i] = ctx.state.MachinePosition[i] + offset[i];
}

AxisReals ProgramToMachine(MotionContext& ctx, const AxisReals& program) {
  const AxisReals offset = Offsets(ctx);
  AxisReals machine{};
  for (int i = 0; i < kMaxAxes; ++i) machine[i] = program[i] - offset[i];
  return machine;
}

}  // namespace moltrane
