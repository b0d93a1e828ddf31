/*
 * Translates an axis between its configuration record and the values a form can edit. EditOf and
 * StoredAxis are inverses for ordinary values and have to be changed together, since each choice
 * index is given its meaning in both. StoredAxis also normalises what was typed before it derives
 * the masks.
 */
#include "ui/axis_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace moltrane {

namespace {
constexpr char kDegreeSign = '\xF8';  // code page 437
}

AxisEdit EditOf(const AxisConfig& axis) {
  AxisEdit edit;
  edit.designator = axis.Designator.empty() ? '\0' : axis.Designator[0];
  edit.motion = axis.IsLinear ? 0 : 1;
  edit.drive = axis.IsStepDir ? 0 : 1;
  edit.scale = axis.StepIncrement;
  edit.acceleration = axis.Acceleration;
  edit.start_speed = axis.StartSpeed;
  edit.max_speed = axis.MaxSpeed;
  edit.backlash = axis.Backlash;
  edit.slow_jog = axis.Slow_Jog;
  edit.fast_jog = axis.Fast_Jog;
  edit.jog_keys = axis.InvertJogKeys ? 1 : 0;
  // The form counts ports from 0 and the configuration from 1. A stored 0 is clamped to 1 and
  // edited as 0; a stored 5 becomes 3 and is edited as 2.
  edit.port = std::clamp(axis.PortIndex, 1, 3) - 1;
  edit.pulse_width = axis.Pulsewidth;
  edit.step_pin = axis.StepPin;
  edit.step_level = axis.IsActiveLow ? 1 : 0;
  edit.dir_pin = axis.DirPin;
  edit.dir_level = axis.LowIsPositive ? 1 : 0;
  edit.phases = axis.Phases;
  for (int phase = 1; phase <= kPhaseCount; ++phase)
    edit.patterns[static_cast<std::size_t>(phase - 1)] = PhasePatternText(axis, phase);
  return edit;
}

AxisConfig StoredAxis(const AxisConfig& axis, const AxisEdit& edit) {
  // Starting from a full copy keeps the fields the form does not edit.
  AxisConfig stored = axis;
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char first.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(edit.designator)));
  stored.Designator = letter == '\0' ? std::string() : std::string(1, letter);
  stored.IsLinear = edit.motion == 0;
  stored.IsStepDir = edit.drive == 0;
  stored.StepIncrement = std::fabs(edit.scale);
  stored.Acceleration = std::fabs(edit.acceleration);
  stored.StartSpeed = std::fabs(edit.start_speed);
  stored.MaxSpeed = std::fabs(edit.max_speed);
  stored.Backlash = std::fabs(edit.backlash);
  stored.Slow_Jog = std::fabs(edit.slow_jog);
  stored.Fast_Jog = std::fabs(edit.fast_jog);
  stored.InvertJogKeys = edit.jog_keys == 1;
  stored.PortIndex = edit.port + 1;
  stored.Pulsewidth = static_cast<std::int16_t>(edit.pulse_width);
  stored.StepPin = static_cast<std::uint8_t>(edit.step_pin);
  stored.IsActiveLow = edit.step_level == 1;
  stored.DirPin = static_cast<std::uint8_t>(edit.dir_pin);
  stored.LowIsPositive = edit.dir_level == 1;
  stored.Phases = static_cast<std::uint8_t>(std::clamp(edit.phases, 1, kPhaseCount));
  for (int phase = 1; phase <= kPhaseCount; ++phase)
    SetPhasePattern(stored, phase, edit.patterns[static_cast<std::size_t>(phase - 1)]);
  // A shorter cycle must not leave the drive on a phase it no longer has.
  if (stored.CurrentPhase < 1 || stored.CurrentPhase > stored.Phases) stored.CurrentPhase = 1;
  // Comes last because the masks depend on the pins, levels and patterns stored above.
  DeriveAxisMasks(stored);
  return stored;
}

std::string AxisUnits(bool linear, bool imperial) {
  if (!linear) return std::string(1, kDegreeSign);
  return imperial ? "in" : "mm";
}

}  // namespace moltrane
