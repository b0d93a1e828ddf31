#pragma once
// The per-move plan a straight move hands to the step loop, and the constants both share.
#include <array>
#include <cmath>
#include <cstdint>

#include "config/machine_config.h"
#include "platform/tick_source.h"

namespace moltrane {

using AxisReals = std::array<double, kMaxAxes>;
using AxisSteps = std::array<std::int32_t, kMaxAxes>;

// The slowest rate the step loop is asked to time: one step per wrap of the 16-bit counter.
// A start or end speed of 0 (which the configuration accepts) would otherwise make the first
// step wait for ever; the ramp starts from this rate instead.
constexpr double kLowestStepRate_hz = kTicksPerSecond / 65536.0;

// Speeds in steps per second, accelerations in steps per second per second, first-step times
// in seconds from the start of the move.
struct StepPlan {
  AxisSteps steps{};
  AxisReals vstart{};
  AxisReals vmax{};
  AxisReals vend{};
  AxisReals acc{};
  AxisReals tfirst{};
};

// To the nearest whole step, halves to even.
inline std::int32_t RoundSteps(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

}  // namespace moltrane
