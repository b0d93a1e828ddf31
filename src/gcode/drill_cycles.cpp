// The drilling cycles G81, G82, G83 and G183 and G80, which clears what they remember. Each
// collects its hole from the block and the cycle memory, then runs a fixed list of moves:
//
//   c  clearance: the farther of start Z and R from the bottom     ---+----------+---
//   a  approach:  the nearer of the two                                |  rapid   |
//   H  hole bottom                                                     +- feed -> H
#include <cmath>
#include <string>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

namespace {

enum class Drill { G81, G82, G83, G183 };
constexpr double kReachTolerance = 1e-9;

struct Hole {
  AxisReals start{};
  AxisReals h{};
  double r = 0;  // retract level, a Z value
  double q = 0;  // peck, signed toward the bottom
  std::int32_t p = 0;
  std::size_t x = 0, y = 0, z = 0;  // axis indices

  AxisReals At(double xv, double yv, double zv) const {
    AxisReals point = start;
    point[x] = xv;
    point[y] = yv;
    point[z] = zv;
    return point;
  }
};

ResultCode Fail(ExecutorParts& parts, const std::string& text) {
  parts.problem.Set(text);
  return ResultCode::Problem;
}

// A remembered value counts when its given-flag is set, or (where the cycle says so) only when
// it is not 0.
bool Remembered(Drill kind, bool given, double value, bool nonzero_rule) {
  if (kind == Drill::G183 || nonzero_rule) return value != 0;
  return given;
}

// Steps 1 to 8 of every drilling cycle: the hole, the retract level, the peck and the dwell.
ResultCode CollectHole(ExecutorParts& parts, Drill kind, Hole& hole) {
  const MachineConfig& config = parts.config;
  CycleMemory& memory = parts.modal.cycle;
  const Block& block = parts.block;
  const int xa = config.AxisByLetter('X'), ya = config.AxisByLetter('Y'), za = config.AxisByLetter('Z');
  if (xa == 0 || ya == 0 || za == 0) {
    return Fail(parts, kind == Drill::G183
                           ? "X, Y, or Z axis is not on machine.| Required by G183 speed peck drill cycle."
                           : "X, Y, or Z axis is not on machine. Required by G8x cycles");
  }
  hole.x = static_cast<std::size_t>(xa - 1);
  hole.y = static_cast<std::size_t>(ya - 1);
  hole.z = static_cast<std::size_t>(za - 1);
  hole.start = parts.state.ProgramPosition;
  hole.h = hole.start;
  AxisReals words = hole.start;
  AxisTargets(parts, words);
  const bool sets_flags = kind != Drill::G183;
  const char* point = kind == Drill::G82 ? "" : ".";

  struct Coordinate { char letter; std::size_t i; bool& given; double& value; };
  Coordinate coordinates[] = {{'X', hole.x, memory.x_given, memory.x},
                              {'Y', hole.y, memory.y_given, memory.y},
                              {'Z', hole.z, memory.z_given, memory.z}};
  for (Coordinate& c : coordinates) {
    if (HasWord(block, c.letter)) {
      hole.h[c.i] = words[c.i];
      if (sets_flags) c.given = true;
    } else if (Remembered(kind, c.given, c.value, false)) {
      hole.h[c.i] = c.value;
    } else {
      return Fail(parts, std::string(1, c.letter) + " word required" + point);
    }
  }

  const char q_letter = DialectLetter(config.Dialect.G8xPeckLetter, 'Q');
  const bool pecks = kind == Drill::G83 || kind == Drill::G183;
  if (pecks) {
    if (HasWord(block, q_letter)) {
      hole.q = std::abs(WordReal(block, q_letter));
      if (kind == Drill::G83) memory.q_given = true;
    } else if (Remembered(kind, memory.q_given, memory.q, false)) {
      hole.q = std::abs(memory.q);
    } else {
      return Fail(parts, std::string(1, q_letter) + " word required.");
    }
    // A peck of 0 would never reach the bottom.
    if (hole.q == 0) return Fail(parts, std::string(1, q_letter) + " word cannot be zero.");
  }

  const char p_letter = DialectLetter(config.Dialect.G8xDwellLetter, 'P');
  if (HasWord(block, p_letter)) {
    hole.p = DwellMs(block, p_letter, config.Dialect.G8xDwellInMS);
  } else if (memory.p >= 0) {
    hole.p = memory.p;
  } else if (kind == Drill::G82) {
    return Fail(parts, std::string(1, p_letter) + " word required");
  } else {
    hole.p = kind == Drill::G81 ? -1 : 0;  // G81 does not dwell and leaves "none" remembered
  }

  const char r_letter = DialectLetter(config.Dialect.G8xReleaseLetter, 'R');
  if (HasWord(block, r_letter)) {
    double r = ToNativeUnits(WordReal(block, r_letter), parts.modal, config);
    hole.r = parts.modal.incremental ? hole.h[hole.z] + r : r;
    if (kind == Drill::G81 || kind == Drill::G82) memory.r_given = true;
  } else if (Remembered(kind, memory.r_given, memory.r, kind == Drill::G83)) {
    hole.r = memory.r;
  } else {
    return Fail(parts, std::string(1, r_letter) + " word required" + point);
  }
  return ResultCode::Ok;
}

struct Heights {
  double c = 0, a = 0;
};

Heights HeightsOf(Hole& hole) {
  const double bottom = hole.h[hole.z];
  const double s = hole.start[hole.z];
  const double ds = std::abs(s - bottom), dr = std::abs(hole.r - bottom);
  Heights heights;
  heights.c = ds > dr ? s : hole.r;  // R when both are as far
  heights.a = ds > dr ? hole.r : s;  // the start when both are as far
  hole.q = bottom < heights.a ? -std::abs(hole.q) : std::abs(hole.q);
  return heights;
}

void Remember(ExecutorParts& parts, const Hole& hole, bool pecks) {
  CycleMemory& memory = parts.modal.cycle;
  memory.x = hole.h[hole.x];
  memory.y = hole.h[hole.y];
  memory.z = hole.h[hole.z];
  memory.r = hole.r;
  memory.p = hole.p;
  if (pecks) memory.q = hole.q;
}

// The three approach moves every drilling cycle starts with.
ResultCode Approach(ExecutorParts& parts, const Hole& hole, const Heights& heights) {
  const double hx = hole.h[hole.x], hy = hole.h[hole.y];
  const AxisReals moves[] = {hole.At(hole.start[hole.x], hole.start[hole.y], heights.c),
                             hole.At(hx, hy, heights.c), hole.At(hx, hy, heights.a)};
  for (const AxisReals& m : moves)
    if (ResultCode r = parts.motion.MoveTo(m, move_flags::kRapid); r != ResultCode::Ok) return r;
  return ResultCode::Ok;
}

ResultCode RunDrill(ExecutorParts& parts, Drill kind) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  Hole hole;
  if (ResultCode r = CollectHole(parts, kind, hole); r != ResultCode::Ok) return r;
  const Heights heights = HeightsOf(hole);
  const bool pecks = kind == Drill::G83 || kind == Drill::G183;
  Remember(parts, hole, pecks);
  if (ResultCode r = Approach(parts, hole, heights); r != ResultCode::Ok) return r;

  const double hx = hole.h[hole.x], hy = hole.h[hole.y], bottom = hole.h[hole.z];
  auto move = [&](double z, std::uint16_t flags) {
    return parts.motion.MoveTo(hole.At(hx, hy, z), flags);
  };
  if (!pecks) {
    if (ResultCode r = move(bottom, 0); r != ResultCode::Ok) return r;
    if (kind == Drill::G82) WaitMs(parts, hole.p);
    return move(hole.r, move_flags::kRapid);
  }
  const double sign = hole.q < 0 ? -1 : 1;
  double z = heights.a;
  for (bool last = false; !last;) {
    z += hole.q;
    if ((z - bottom) * sign >= -kReachTolerance) {
      z = bottom;
      last = true;
    }
    if (ResultCode r = move(z, 0); r != ResultCode::Ok) return r;
    WaitMs(parts, hole.p);
    if (kind == Drill::G183) continue;
    if (ResultCode r = move(heights.a, move_flags::kRapid); r != ResultCode::Ok) return r;
    if (last) break;
    double back = z - hole.q / 10;
    if ((back - heights.a) * sign < 0) back = heights.a;  // never above the approach height
    if (ResultCode r = move(back, move_flags::kRapid); r != ResultCode::Ok) return r;
  }
  return move(hole.r, move_flags::kRapid);
}

}  // namespace

ResultCode CancelCycle(ExecutorParts& parts) {
  parts.modal.cycle.Clear();
  return ResultCode::Ok;
}

ResultCode DrillCycle(ExecutorParts& parts) { return RunDrill(parts, Drill::G81); }
ResultCode DrillDwellCycle(ExecutorParts& parts) { return RunDrill(parts, Drill::G82); }
ResultCode PeckDrillCycle(ExecutorParts& parts) { return RunDrill(parts, Drill::G83); }
ResultCode SpeedPeckDrillCycle(ExecutorParts& parts) { return RunDrill(parts, Drill::G183); }

}  // namespace moltrane
