#pragma once
// The axis dialog's working copy of one axis: every field as the form edits it (choices as the
// index of the text shown, the phase patterns as their twelve-character texts), and the axis it
// stores: the letter upper-cased, the magnitude of every speed, the acceleration, the step size
// and the backlash, the pin masks and the phase masks derived again.
#include <array>
#include <string>

#include "config/machine_config.h"

namespace moltrane {

struct AxisEdit {
  char designator = '?';  // '\0' when the field was emptied
  int motion = 0;         // "Linear", "Angular"
  int drive = 0;          // "Step/Dir", "Phase"
  double scale = 0;       // StepIncrement
  double acceleration = 0;
  double start_speed = 0;
  double max_speed = 0;
  double backlash = 0;
  double slow_jog = 0;
  double fast_jog = 0;
  int jog_keys = 0;    // "Normal ", "Invert "
  int port = 0;        // 0..2: printer ports 1..3
  int pulse_width = 0;
  int step_pin = 0;
  int step_level = 0;  // "Active Hi", "Active Lo"
  int dir_pin = 0;
  int dir_level = 0;   // "+ is Hi", "+ is Lo"
  int phases = 1;
  std::array<std::string, kPhaseCount> patterns;
};

AxisEdit EditOf(const AxisConfig& axis);
// `axis` with the edit stored into it; its run-time state is kept.
AxisConfig StoredAxis(const AxisConfig& axis, const AxisEdit& edit);

// "in" or "mm" for a linear axis, the degree sign for an angular one.
std::string AxisUnits(bool linear, bool imperial);

}  // namespace moltrane
