// G76, the threading cycle: passes of equal chip area, each fed in along the flank, cut in step
// with the spindle, and retracted, until the thread height is reached.
#include <cmath>
#include <numbers>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

namespace {

constexpr double kDepthGrid = 0.0001;
constexpr double kDegrees = std::numbers::pi / 180;

ResultCode Fail(ExecutorParts& parts, const char* text) {
  parts.problem.Set(text);
  return ResultCode::Problem;
}

// The next depth: the first point of the 0.0001 grid above t whose chip area from t is at least
// that of the first pass. The areas share the factor tan(theta/2)/2, so the depths alone decide.
double NextDepth(double t, double d1) {
  const double wanted = t * t + d1 * d1;
  auto n = static_cast<long>(std::floor((std::sqrt(wanted) - t) / kDepthGrid));
  if (n < 0) n = 0;
  while ((t + n * kDepthGrid) * (t + n * kDepthGrid) < wanted - 1e-15) ++n;
  return t + n * kDepthGrid;
}

}  // namespace

ResultCode ThreadingCycle(ExecutorParts& parts) {
  const Block& block = parts.block;
  for (char letter : {'X', 'Z', 'K', 'D', 'F'})
    if (!HasWord(block, letter)) return Fail(parts, "Expected at least one of X Z K D or F words for G76.");
  const int za = parts.config.AxisByLetter('Z'), xa = parts.config.AxisByLetter('X');
  if (za == 0 || xa == 0) return Fail(parts, "Z and X axes are required on machine for G76.");
  if (HasWord(block, 'I') || HasWord(block, 'R'))
    return Fail(parts, "Tapered or chamfered G76 cycles not yet implemented.");
  const double h = std::abs(WordReal(block, 'A')) / 2;
  if (h > 89) return Fail(parts, "Parameter A cannot exceed 178 degrees.");

  const std::size_t x = static_cast<std::size_t>(xa - 1), z = static_cast<std::size_t>(za - 1);
  const AxisReals start = parts.state.ProgramPosition;
  AxisReals words = start;
  AxisTargets(parts, words);
  AxisReals end = start;  // only the X and Z words count: K, D, F and A may name other axes
  end[x] = words[x];
  end[z] = words[z];
  const double xdir = end[x] - start[x] < 0 ? -1 : 1;
  const double zdir = end[z] - start[z] < 0 ? -1 : 1;

  const double k = std::abs(ToNativeUnits(WordReal(block, 'K'), parts.modal, parts.config));
  const double d1 = std::abs(ToNativeUnits(WordReal(block, 'D'), parts.modal, parts.config));
  if (d1 > k) return Fail(parts, "First pass (D) exceeds thread height (K).");
  // Every pass would repeat the depth of the first.
  if (d1 == 0) return Fail(parts, "First pass depth (D) cannot be zero.");
  const double xc = xdir < 0 ? end[x] + k : end[x] - k;
  const double flank = std::tan(h * kDegrees);

  AxisReals& lead = parts.motion_state.ThreadLead;
  lead.fill(0);
  lead[z] = std::abs(ToNativeUnits(WordReal(block, 'F'), parts.modal, parts.config));
  auto at = [&](double xv, double zv) {
    AxisReals p = start;
    p[x] = xv;
    p[z] = zv;
    return p;
  };
  ResultCode result = ResultCode::Ok;
  double t = d1;
  for (bool last = false;;) {
    const struct { AxisReals to; std::uint16_t flags; } moves[] = {
        {at(xc, start[z]), move_flags::kRapid},
        {at(xc + xdir * t, start[z] + zdir * flank * t), 0},
        {at(xc + xdir * t, end[z]), move_flags::kSpindleSync},
        {at(start[x], end[z]), move_flags::kRapid},
        {start, move_flags::kRapid}};
    for (const auto& m : moves) {
      result = parts.motion.MoveTo(m.to, m.flags);
      if (result != ResultCode::Ok) break;
    }
    if (result != ResultCode::Ok || last) break;
    t = NextDepth(t, d1);
    if (t > k) {
      t = k;
      last = true;
    }
  }
  lead.fill(0);
  if (result != ResultCode::Ok) return result;
  DeleteWord(parts.block, 'F');
  return ResultCode::Ok;
}

}  // namespace moltrane
