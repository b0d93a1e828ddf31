// The cycles along the machine's own axes: G78 and G178 peck along one axis, G77 steps one
// axis while it cuts along another.
#include <cmath>
#include <string>
#include <vector>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

namespace {

// Slack for rounding in the summed depth: ten steps of 0.1 add up to 0.9999999999999999, and
// without it an eleventh peck of almost no depth would follow.
constexpr double kReachTolerance = 1e-9;
constexpr double kLastPassTolerance = 0.000001;

ResultCode Fail(ExecutorParts& parts, const std::string& text) {
  parts.problem.Set(text);
  return ResultCode::Problem;
}

// Configured axes (in axis order) that have a word in the block, and where each word stands.
struct AxisWord {
  std::size_t i;
  int at;
};
// Only the first letter of a designator is matched, and an axis without one is passed over. The
// result follows axis order; the word position is kept so that G77 can tell the line order.
std::vector<AxisWord> AxesWithWords(const ExecutorParts& parts) {
  std::vector<AxisWord> found;
  for (int axis = 1; axis <= parts.config.AxisCount(); ++axis) {
    const std::string& d = parts.config.Axis(axis).Designator;
    if (d.empty()) continue;
    if (const int at = WordIndex(parts.block, d[0]); at > 0)
      found.push_back({static_cast<std::size_t>(axis - 1), at});
  }
  return found;
}

// Pecks from the program position to the target of the first axis, in axis order, that has a word;
// further axis words cause no motion. With retract (G78) it returns to the start after each peck
// and ends there, without it (G178) it goes on from the depth reached and ends at the target.
ResultCode Peck(ExecutorParts& parts, bool retract) {
  const char* name = retract ? "G78 peck operation." : "G178 speed peck operation.";
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  const AxisReals start = parts.state.ProgramPosition;
  AxisReals end = start;
  AxisTargets(parts, end);
  const std::vector<AxisWord> axes = AxesWithWords(parts);
  if (axes.empty()) return Fail(parts, std::string("Expected axis word for ") + name);
  if (!HasWord(parts.block, 'I')) return Fail(parts, std::string("Expected \"I\" word for ") + name);
  const std::size_t i = axes.front().i;
  double p = std::abs(ToNativeUnits(WordReal(parts.block, 'I'), parts.modal, parts.config));
  if (p == 0) return Fail(parts, "I word cannot be zero.");  // the pecks would never get deeper
  const double sign = end[i] < start[i] ? -1 : 1;
  p *= sign;
  const char p_letter = DialectLetter(parts.config.Dialect.G8xDwellLetter, 'P');
  const std::int32_t dwell =
      HasWord(parts.block, p_letter) ? DwellMs(parts.block, p_letter, parts.config.Dialect.G8xDwellInMS) : 0;

  AxisReals point = start;  // only the peck axis moves
  auto move = [&](double value, std::uint16_t flags) {
    point[i] = value;
    return parts.motion.MoveTo(point, flags);
  };
  double z = start[i];
  for (bool last = false; !last;) {
    z += p;
    // Multiplying by sign lets one test serve both directions. From 0 to -1 with I 0.4 the depths
    // are -0.4, -0.8 and, instead of -1.2, exactly -1.
    if ((z - end[i]) * sign >= -kReachTolerance) {
      z = end[i];
      last = true;
    }
    if (ResultCode r = move(z, 0); r != ResultCode::Ok) return r;
    WaitMs(parts, dwell);
    if (!retract) continue;
    if (ResultCode r = move(start[i], move_flags::kRapid); r != ResultCode::Ok) return r;
    if (last) break;
    // The rapid stops a tenth of a peck short of the depth reached, leaving the rest to feed: at
    // -0.4 with p -0.4 it goes to -0.36.
    double back = z - p / 10;
    if ((back - start[i]) * sign < 0) back = start[i];
    if (ResultCode r = move(back, move_flags::kRapid); r != ResultCode::Ok) return r;
  }
  return ResultCode::Ok;
}

}  // namespace

ResultCode PeckCycle(ExecutorParts& parts) { return Peck(parts, true); }
ResultCode SpeedPeckCycle(ExecutorParts& parts) { return Peck(parts, false); }

ResultCode TwoAxisCycle(ExecutorParts& parts) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  const AxisReals start = parts.state.ProgramPosition;
  AxisReals end = start;
  AxisTargets(parts, end);
  const std::vector<AxisWord> axes = AxesWithWords(parts);
  if (axes.size() < 2) return Fail(parts, "Expected two axis words for G77 operation.");
  // Of the first two axes in axis order, the one written first in the line cuts: X4 Y-2 cuts along
  // X and steps Y, Y-2 X4 the reverse.
  const bool first_is_cut = axes[0].at < axes[1].at;
  const std::size_t cut = first_is_cut ? axes[0].i : axes[1].i;
  const std::size_t step_axis = first_is_cut ? axes[1].i : axes[0].i;
  if (!HasWord(parts.block, 'I')) return Fail(parts, "Expected \"I\" word for G77 operation.");
  double s = std::abs(ToNativeUnits(WordReal(parts.block, 'I'), parts.modal, parts.config));
  if (s == 0) return Fail(parts, "I word cannot be zero.");
  const double sign = end[step_axis] < start[step_axis] ? -1 : 1;
  s *= sign;

  AxisReals pass = start;
  for (bool last = false; !last;) {
    pass[step_axis] += s;
    if ((pass[step_axis] - end[step_axis]) * sign >= -kLastPassTolerance) {
      pass[step_axis] = end[step_axis];
      last = true;
    }
    AxisReals cut_end = pass;
    cut_end[cut] = end[cut];
    AxisReals backed = cut_end;
    // One and a half steps back from the pass: starting at 0 with s -0.5, the first pass at -0.5
    // backs off to 0.25, the second at -1 to -0.25.
    backed[step_axis] = pass[step_axis] - 1.5 * s;
    AxisReals home = pass;
    home[step_axis] = backed[step_axis];
    const struct { const AxisReals& to; std::uint16_t flags; } moves[] = {
        {pass, 0}, {cut_end, 0}, {backed, 0}, {home, move_flags::kRapid}};
    for (const auto& m : moves)
      if (ResultCode r = parts.motion.MoveTo(m.to, m.flags); r != ResultCode::Ok) return r;
  }
  // The last pass leaves the step axis backed off, so this brings it home. A failed move above
  // returns without it.
  return parts.motion.MoveTo(start, move_flags::kRapid);
}

}  // namespace moltrane
