#pragma once
// What the axis dialog checks before it stores an axis and moves on: an axis letter that the
// block executor would read as its own word, a step of zero length, no acceleration, a value the
// next configuration load would refuse, and pins that cannot be step or direction outputs.
#include <optional>
#include <string>

#include "config/machine_config.h"
#include "report/result_code.h"

namespace moltrane {

struct AxisRefusal {
  ResultCode code;  // Warning or Problem: the box's title follows it
  std::string text;
};

// A step size whose magnitude is at most this much counts as none.
inline constexpr double kZeroStepSize = 0.000001;

// The first reason why axis `number` cannot be stored as it is; none when it can.
std::optional<AxisRefusal> AxisRefusalOf(const AxisConfig& stored, int number);

}  // namespace moltrane
