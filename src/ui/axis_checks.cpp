/*
 * Tests an axis in the form in which it would be stored and returns the first rule it breaks, or
 * nothing when it passes. The letter comes first, then the three motion values, then the pins, so
 * a second fault shows up only once the first is gone.
 */
#include "ui/axis_checks.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "config/config_axes.h"
#include "config/ini_value.h"

namespace moltrane {

namespace {

// The words the block executor takes for itself before it looks at the axis words.
constexpr std::string_view kReservedLetters = "GMNFST";

std::optional<AxisRefusal> LetterRefusal(const std::string& designator) {
  if (designator.empty() || designator[0] == ' ')
    return AxisRefusal{ResultCode::Warning, "Axis letter is blank."};
  // Only capitals match, so the designator has to arrive in upper case, as StoredAxis leaves it.
  if (kReservedLetters.find(designator[0]) != std::string_view::npos)
    return AxisRefusal{ResultCode::Warning, "Axis letter " + designator.substr(0, 1) + " is reserved."};
  return std::nullopt;
}

// The configuration load reads the value back from its twelve decimals and wants it above zero.
bool LoadAccepts(double value) {
  // A value of 1e-13 is above zero in memory but is written as twelve zero decimals, reads back as
  // 0 and is refused.
  const std::optional<double> read = ParseIniReal(FormatIniReal(value));
  return read && *read > 0;
}

}  // namespace

std::optional<AxisRefusal> AxisRefusalOf(const AxisConfig& stored, int number) {
  if (auto refusal = LetterRefusal(stored.Designator)) return refusal;
  // The magnitude is compared, so a step of -0.5 passes here and is caught by LoadAccepts below;
  // 0.000001 itself already counts as zero.
  if (std::fabs(stored.StepIncrement) <= kZeroStepSize)
    return AxisRefusal{ResultCode::Warning, "A step size of zero is not allowed."};
  if (stored.Acceleration == 0) return AxisRefusal{ResultCode::Warning, "Zero acceleration is not allowed."};
  const struct {
    const char* key;
    double value;
  } loaded[] = {{"StepIncrement", stored.StepIncrement},
                {"Acceleration", stored.Acceleration},
                {"MaxSpeed", stored.MaxSpeed}};
  for (const auto& [key, value] : loaded) {
    if (!LoadAccepts(value))
      return AxisRefusal{ResultCode::Warning, AxisSectionName(number) + " " + key + " set to invalid value"};
  }
  // The pins are tested only for a step/direction axis; a mask of 0 marks a pin that cannot serve
  // as an output.
  if (stored.IsStepDir && OutputPinMask(stored.StepPin) == 0)
    return AxisRefusal{ResultCode::Problem, "Step pin must be|1-9, 14, 16, or 17."};
  if (stored.IsStepDir && OutputPinMask(stored.DirPin) == 0)
    return AxisRefusal{ResultCode::Problem, "Direction pin must be|1-9, 14, 16, or 17."};
  return std::nullopt;
}

}  // namespace moltrane
