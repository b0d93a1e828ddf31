// G33, the spindle-synchronised move: the axes named X, Y and Z follow the spindle with the
// leads of the I, J and K words.
#include <cmath>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

ResultCode SpindleSyncMove(ExecutorParts& parts) {
  const Block& block = parts.block;
  if (!HasWord(block, 'X') && !HasWord(block, 'Y') && !HasWord(block, 'Z')) {
    parts.problem.Set("Expected at least one of X Y or Z axis words.");
    return ResultCode::Problem;
  }
  AxisReals target = parts.state.ProgramPosition;
  AxisTargets(parts, target);
  AxisReals& lead = parts.motion_state.ThreadLead;
  lead.fill(0);
  // Threads per inch (G33IsLead off, inch program) are turned into a lead in program units
  // before the conversion, so an inch program on a millimetre machine gets 25.4 / n.
  const bool per_inch = !parts.config.Dialect.G33IsLead && parts.modal.WorkInImperialSystem;
  constexpr struct { char axis, lead; const char* missing; } kWords[] = {
      {'X', 'I', "Expected lead parameter I."},
      {'Y', 'J', "Expected lead parameter J."},
      {'Z', 'K', "Expected lead parameter K."},
  };
  for (const auto& w : kWords) {
    if (!HasWord(block, w.axis)) continue;
    if (!HasWord(block, w.lead)) {
      parts.problem.Set(w.missing);
      return ResultCode::Problem;
    }
    const int axis = parts.config.AxisByLetter(w.axis);
    if (axis == 0) continue;
    double value = std::abs(WordReal(block, w.lead));
    if (per_inch && value != 0) value = 1 / value;
    lead[static_cast<std::size_t>(axis - 1)] = std::abs(ToNativeUnits(value, parts.modal, parts.config));
  }
  const ResultCode r = parts.motion.MoveTo(target, move_flags::kSpindleSync);
  lead.fill(0);
  return r;
}

}  // namespace moltrane
