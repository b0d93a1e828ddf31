// G31 (probe move), G32 (probe scan over a raster) and G50 (centre on a hole).
#include <algorithm>
#include <cmath>
#include <vector>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"
#include "report/text_file.h"
#include "report/time_text.h"

namespace moltrane {

namespace {

// Used as an absolute coordinate on the probed axis, +1000 one way and -1000 the other, not as a
// distance from the centre.
constexpr double kProbeTravel = 1000;
// Slack for rounding, so that a last step on the end still counts: 0 to 0.3 by 0.1 computes
// 0.30000000000000004 at n = 3.
constexpr double kPassTolerance = 1e-6;

// One stepping axis of the scan: its index, start and end, and the signed step.
struct ScanAxis {
  std::size_t i = 0;
  double start = 0, end = 0, step = 0;
  int n = 0;  // steps taken
  // Computed from the step count instead of by repeated adding, so rounding errors do not pile up
  // along a row.
  double At() const { return start + n * step; }
  // The sign makes one test serve both directions: from 10 to 0 by -4 the points 10, 6 and 2 are
  // kept, and -2 gives 2, which is past the end.
  bool Passed() const { return (At() - end) * (step < 0 ? -1 : 1) > kPassTolerance; }
};

// The configured axes that have words, in the order their words stand on the line.
std::vector<int> AxesInWordOrder(const ExecutorParts& parts) {
  std::vector<std::pair<int, int>> found;  // word position, axis
  for (int axis = 1; axis <= parts.config.AxisCount(); ++axis) {
    const std::string& d = parts.config.Axis(axis).Designator;
    if (d.empty()) continue;
    // Only the first letter of the designator is looked up, and a position above 0 counts as
    // present.
    const int at = WordIndex(parts.block, d[0]);
    if (at > 0) found.emplace_back(at, axis);
  }
  // Pairs sort by their first member, the word position, which puts the axes in line order.
  std::sort(found.begin(), found.end());
  std::vector<int> axes;
  for (const auto& [at, axis] : found) axes.push_back(axis);
  return axes;
}

// Probes the Y (or X) axis both ways from the centre and moves to the middle of the contacts.
ResultCode CentreOn(ExecutorParts& parts, AxisReals& centre, std::size_t i) {
  AxisReals target = parts.state.ProgramPosition;
  target[i] = kProbeTravel;
  if (ResultCode r = parts.motion.MoveTo(target, move_flags::kStopOnProbe); r != ResultCode::Ok) return r;
  const double first = parts.state.ProgramPosition[i];
  // The second stroke takes its other coordinates from the centre and runs through to the opposite
  // side. Contacts at 12 and -8 put the middle at 2.
  target = centre;
  target[i] = -kProbeTravel;
  if (ResultCode r = parts.motion.MoveTo(target, move_flags::kStopOnProbe); r != ResultCode::Ok) return r;
  const double second = parts.state.ProgramPosition[i];
  // Written back to the caller's centre, so the next call, for the other axis, works from the
  // improved position.
  centre[i] = (first + second) / 2;
  return parts.motion.MoveTo(centre, move_flags::kRapid);
}

}  // namespace

ResultCode ProbeMove(ExecutorParts& parts) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  AxisReals target = parts.state.ProgramPosition;
  AxisTargets(parts, target);
  // Named before the move starts, and on every probe move, replacing a name set earlier; a scan
  // keeps such a name.
  parts.motion_state.PointFilename = parts.config.General.PointFilename;
  return parts.motion.MoveTo(target, move_flags::kStopOnProbe);
}

ResultCode ProbeScan(ExecutorParts& parts) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  const AxisReals start = parts.state.ProgramPosition;
  AxisReals end = start;
  AxisTargets(parts, end);
  if (!HasWord(parts.block, 'I')) {
    parts.problem.Set("I word (discretization) required for G32.");
    return ResultCode::Problem;
  }
  const double step = std::abs(ToNativeUnits(WordReal(parts.block, 'I'), parts.modal, parts.config));
  if (step == 0) {
    parts.problem.Set("I word cannot be zero.");
    return ResultCode::Problem;
  }
  const std::vector<int> axes = AxesInWordOrder(parts);
  if (axes.empty()) {
    parts.problem.Set("At least one axis word is required.");
    return ResultCode::Problem;
  }
  // One axis probes and at most two step, which are all the loops the raster below has.
  if (axes.size() > 3) {
    parts.problem.Set("Too many axes for G32.");
    return ResultCode::Problem;
  }
  // The scan is worth nothing unrecorded: without a points file named yet it uses the
  // configured one, as a probe move does.
  // (No name at all, as in a headless run, records nothing.)
  if (parts.motion_state.PointFilename.empty())
    parts.motion_state.PointFilename = parts.config.General.PointFilename;
  if (!parts.motion_state.PointFilename.empty()) {
    // The dated heading goes in before the first probe, so a file that cannot be written ends the
    // scan before anything moves.
    if (ResultCode r = AppendLineToFile(parts.motion_state.PointFilename,
                                        "(" + DateTimeText(parts.wall_clock.Now()) + ")", parts.problem);
        r != ResultCode::Ok)
      return r;
  }

  auto axis_of = [&](int axis) {
    // Axis numbers count from 1, the position arrays from 0.
    const auto i = static_cast<std::size_t>(axis - 1);
    ScanAxis s{i, start[i], end[i], end[i] - start[i] < 0 ? -step : step, 0};
    return s;
  };
  // Word order decides the roles: the last axis probes, the one before it steps at each point, and
  // the first of three steps once per row. With words in the order X, Y, Z, Z probes, Y runs along
  // the row and X moves from row to row.
  const std::size_t probe = static_cast<std::size_t>(axes.back() - 1);
  const int steppers = static_cast<int>(axes.size()) - 1;
  ScanAxis first = steppers >= 1 ? axis_of(axes[axes.size() - 2]) : ScanAxis{};
  ScanAxis second = steppers >= 2 ? axis_of(axes[0]) : ScanAxis{};

  AxisReals point = start;
  // Each pass probes, retracts, then advances. With two stepping axes going from 0 to 10 by 5, the
  // positions 0, 5 and 10 on each give 9 probes.
  for (;;) {
    AxisReals target = point;
    target[probe] = end[probe];
    if (ResultCode r = parts.motion.MoveTo(target, move_flags::kStopOnProbe); r != ResultCode::Ok) return r;
    // The retract starts from where the probe stopped and changes only the probing axis, so the
    // tool backs straight off before it moves sideways.
    target = parts.state.ProgramPosition;
    target[probe] = start[probe];
    if (ResultCode r = parts.motion.MoveTo(target, move_flags::kRapid); r != ResultCode::Ok) return r;
    bool complete = steppers == 0;
    if (!complete) {
      ++first.n;
      if (first.Passed()) {
        if (steppers == 1) {
          complete = true;
        } else {
          // Each row starts over at the same end, so all rows run in the same direction.
          first.n = 0;
          ++second.n;
          complete = second.Passed();
        }
      }
    }
    // Tested before the next point is approached, so the machine is not sent to a step beyond the
    // end.
    if (complete) break;
    point = parts.state.ProgramPosition;
    point[probe] = start[probe];
    if (steppers >= 1) point[first.i] = first.At();
    if (steppers >= 2) point[second.i] = second.At();
    if (ResultCode r = parts.motion.MoveTo(point, move_flags::kRapid); r != ResultCode::Ok) return r;
  }
  return parts.motion.MoveTo(start, move_flags::kRapid);
}

ResultCode ProbeHoleCentre(ExecutorParts& parts) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  if (!parts.config.Line(io::kTouchProbe).Enabled) {
    parts.problem.Set("Probe input not configured, required for G50.");
    return ResultCode::Problem;
  }
  const int x = parts.config.AxisByLetter('X'), y = parts.config.AxisByLetter('Y');
  if (x == 0 || y == 0) {
    parts.problem.Set("X or Y axis not configured, required for G50.");
    return ResultCode::Problem;
  }
  AxisReals centre = parts.state.ProgramPosition;
  // With no name the contacts of the centring are not recorded; a later scan then falls back to
  // the configured file.
  parts.motion_state.PointFilename.clear();
  const auto xi = static_cast<std::size_t>(x - 1), yi = static_cast<std::size_t>(y - 1);
  // Y is probed again after X, so that its final pair of contacts lies on the line through the X
  // middle just found.
  if (ResultCode r = CentreOn(parts, centre, yi); r != ResultCode::Ok) return r;
  if (ResultCode r = CentreOn(parts, centre, xi); r != ResultCode::Ok) return r;
  return CentreOn(parts, centre, yi);
}

ResultCode SpindleSyncMove(ExecutorParts& parts) {
  const Block& block = parts.block;
  if (!HasWord(block, 'X') && !HasWord(block, 'Y') && !HasWord(block, 'Z')) {
    parts.problem.Set("Expected at least one of X Y or Z axis words.");
    return ResultCode::Problem;
  }
  AxisReals target = parts.state.ProgramPosition;
  AxisTargets(parts, target);
  AxisReals& lead = parts.motion_state.ThreadLead;
  // The lead is shared with the motion layer through this state. Zeroing it first leaves no old
  // lead on an axis that has no word in this block.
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
    // A word for an axis the machine lacks is passed over, but only after its lead word has been
    // demanded.
    if (axis == 0) continue;
    double value = std::abs(WordReal(block, w.lead));
    // 20 threads per inch become a lead of 0.05 inch, which is 1.27 on a millimetre machine. A
    // zero is kept out of the division.
    if (per_inch && value != 0) value = 1 / value;
    lead[static_cast<std::size_t>(axis - 1)] = std::abs(ToNativeUnits(value, parts.modal, parts.config));
  }
  const ResultCode r = parts.motion.MoveTo(target, move_flags::kSpindleSync);
  // Cleared whatever the move returned, so that the lead does not outlast it.
  lead.fill(0);
  return r;
}

}  // namespace moltrane
