// The keys of jog mode, read as held down, in the order the loop tests them.
#include <algorithm>
#include <cstdio>

#include "config/offset_tables.h"
#include "report/time_text.h"
#include "ui/jog_increment.h"
#include "ui/jog_keys.h"
#include "ui/jog_mode.h"
#include "ui/jog_point_file.h"
#include "ui/jog_session.h"

namespace moltrane {

namespace {

// Used as a program coordinate of plus or minus 1000 for homing moves, a far target that the home
// switch is expected to cut short.
constexpr double kHomeTravel = 1000;

// The blanks that pad the number to ten places are removed so that it can follow an axis letter
// directly: 1.5 gives "1.500000", as in "X1.500000".
std::string NumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%10.6f", value);
  std::string shown = text;
  shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
  return shown;
}

// The problem text on one row: its line breaks become blanks.
std::string OneRow(std::string text) {
  std::replace(text.begin(), text.end(), '|', ' ');
  return text;
}

// Home switches count as limit inputs only when HomeIsLimit is set; the loops rely on the line
// numbers of each group being consecutive.
bool LimitInputConfigured(const MachineConfig& config) {
  for (int line = io::kLimit1; line <= io::kLimit3; ++line)
    if (config.Line(line).Enabled) return true;
  if (!config.General.HomeIsLimit) return false;
  for (int axis = 1; axis <= kMaxAxes; ++axis)
    if (config.Line(io::kHomeSwitch1 + axis - 1).Enabled) return true;
  return false;
}

}  // namespace

// S is tested first, so it wins over C or Esc when both are down.
bool JogMode::PositioningKeys(Session& s) {
  if (Down(jog_key::kS)) {
    s.result = 'S';
    s.exit = true;
  } else if (Down(jog_key::kC) || Down(scan::kEsc)) {
    s.result = 'C';
    s.exit = true;
  }
  return s.exit;
}

// At most one action runs per pass, the first match in this chain, and its key is then waited for
// so that holding it does not repeat the action. Esc returns without waiting because it ends the
// loop.
bool JogMode::KeyboardKeys(Session& s) {
  Machine& m = machine_;
  ModalState& modal = m.modal;
  OffsetParts offsets{m.config, m.state, modal, m.tools, m.fixtures};
  const bool alt = Alt();
  if (Down(scan::kEsc)) {
    s.exit = true;
    return true;
  }
  int pressed = 0;
  if (alt && Down(jog_key::kS)) {
    ToggleOutput(io::kSpindleOn, modal.spindle_on);
    pressed = jog_key::kS;
  } else if (alt && Down(jog_key::kA)) {
    ToggleOutput(io::kCoolantA, modal.coolant_a);
    pressed = jog_key::kA;
  } else if (alt && Down(jog_key::kB)) {
    ToggleOutput(io::kCoolantB, modal.coolant_b);
    pressed = jog_key::kB;
  } else if (Down(jog_key::kT) || Down(jog_key::kR)) {
    const bool up = Down(jog_key::kT);
    int tool = modal.tool_in_use + (up ? 1 : -1);
    // Tool 0 is part of the cycle: going up from kToolCount gives 0, and going down from 0 gives
    // kToolCount. Fixtures wrap the same way.
    if (tool > kToolCount) tool = 0;
    if (tool < 0) tool = kToolCount;
    if (ResultCode r = SelectTool(tool, offsets, m.problem); r != ResultCode::Ok) Report(r);
    pressed = up ? jog_key::kT : jog_key::kR;
  } else if (Down(jog_key::kF) || Down(jog_key::kD)) {
    const bool up = Down(jog_key::kF);
    int fixture = modal.fixture_in_use + (up ? 1 : -1);
    if (fixture > kFixtureCount) fixture = 0;
    if (fixture < 0) fixture = kFixtureCount;
    modal.fixture_in_use = static_cast<std::int16_t>(fixture);
    // Changing the fixture number alone moves no offsets, so they are applied right after it.
    ApplyOffsets(offsets);
    pressed = up ? jog_key::kF : jog_key::kD;
  } else if (Down(jog_key::kL)) {
    ToggleLimit(s);
    pressed = jog_key::kL;
  } else if (Down(jog_key::kP)) {
    ToggleProbe(s);
    pressed = jog_key::kP;
  } else if (Down(jog_key::kO)) {
    WritePoint(s);
    pressed = jog_key::kO;
  } else if (alt && Down(jog_key::kM)) {
    std::string line = "G92 ";
    // For axes X, Y and Z the block is "G92 X0 Y0 Z0 ", which makes the present position zero on
    // each of them.
    for (int axis = 1; axis <= m.config.AxisCount(); ++axis) line += m.config.Axis(axis).Designator + "0 ";
    RunBlock(line);
    pressed = jog_key::kM;
  } else if (alt && Down(jog_key::kZ)) {
    RunBlock("G92" + m.config.Axis(s.active_axis).Designator + "0");
    pressed = jog_key::kZ;
  } else if (alt && Down(jog_key::kH)) {
    HomeAxis(s);
    pressed = jog_key::kH;
  } else if (alt && Down(jog_key::kE)) {
    EnterPosition(s, false);
    pressed = jog_key::kE;
  } else if (alt && Down(jog_key::kG)) {
    EnterPosition(s, true);
    pressed = jog_key::kG;
  }
  if (pressed == 0) return false;
  WaitRelease(pressed);
  return true;
}

// Handles the keys shared by keyboard jog and positioning. Letters and digits are tried only when
// no earlier key matched.
bool JogMode::CommonKeys(Session& s) {
  MachineConfig& config = machine_.config;
  const bool alt = Alt();
  int pressed = 0;
  if (Down(scan::kTab)) {
    machine_.state.JogMode = !machine_.state.JogMode;
    // The wheel is not read in continuous mode, so its remembered state would be out of date after
    // switching back.
    s.wheel.Forget();
    pressed = scan::kTab;
  } else if (Down(jog_key::kK) || Down(jog_key::kJ)) {
    const bool up = Down(jog_key::kK);
    StepIncrementIndex(config, s.active_axis, s.jog_imperial, up ? 1 : -1);
    pressed = up ? jog_key::kK : jog_key::kJ;
  } else if (Down(jog_key::kN)) {
    // While probing, the key changes the remembered speed instead, so probing stays on and the
    // choice takes effect afterwards.
    Speed& normal_or_rapid = s.speed == Speed::Probing ? s.speed_before_probe : s.speed;
    normal_or_rapid = normal_or_rapid == Speed::Rapid ? Speed::Normal : Speed::Rapid;
    pressed = jog_key::kN;
  } else if (alt && Down(jog_key::kU)) {
    s.jog_imperial = !s.jog_imperial;
    pressed = jog_key::kU;
  } else if (Down(jog_key::kQ)) {
    NextFourthPairAxis(config, s.pairs);
    pressed = jog_key::kQ;
  }
  // Letters select an axis only without Alt, because Alt with A, B or Z and others belongs to the
  // commands above.
  if (pressed == 0 && !alt) {
    for (const jog_key::AxisLetterKey& key : jog_key::kAxisLetterKeys) {
      if (!Down(key.code)) continue;
      for (int axis = 1; axis <= config.AxisCount(); ++axis) {
        if (config.Axis(axis).Designator != std::string(1, key.letter)) continue;
        s.active_axis = axis;
        break;
      }
      // Set even if no axis has this letter; the key is then simply waited for and the active axis
      // stays.
      pressed = key.code;
      break;
    }
  }
  if (pressed == 0) {
    for (int element = 1; element <= kJogElements; ++element) {
      const int code = jog_key::DigitCode(element);
      if (!Down(code)) continue;
      // Alt+3 makes axis 3 active on a machine with at least three axes. Without Alt, or beyond
      // the axis count, the digit picks an increment element instead.
      if (alt && element <= kMaxAxes && element <= config.AxisCount())
        s.active_axis = element;
      else
        SelectIncrement(config, s.active_axis, s.jog_imperial, element);
      pressed = code;
      break;
    }
  }
  if (pressed == 0) return false;
  WaitRelease(pressed);
  return true;
}

// `state` refers to the modal flag itself, so flag and output line change together.
void JogMode::ToggleOutput(int line, bool& state) {
  state = !state;
  machine_.Motion().SetLine(line, state);
}

// The warning is only a notice; the toggle stands either way.
void JogMode::ToggleLimit(Session& s) {
  s.limit_on = !s.limit_on;
  if (!LimitInputConfigured(machine_.config)) Warn(" No limit switches are|configured for this machine.");
}

void JogMode::ToggleProbe(Session& s) {
  s.probe_on = !s.probe_on;
  if (!s.probe_on) {
    // The speed is checked because switching on without a configured probe input leaves it
    // unchanged, and then there is nothing to restore.
    if (s.speed == Speed::Probing) s.speed = s.speed_before_probe;
    return;
  }
  if (!machine_.config.Line(io::kTouchProbe).Enabled) {
    Warn("  No probe input is|configured for this machine.");
    return;
  }
  s.speed_before_probe = s.speed;
  s.speed = Speed::Probing;
}

void JogMode::WritePoint(Session& s) {
  Machine& m = machine_;
  // The time stamp goes with the first point of a session. The flag is cleared only after a
  // successful write, so a failed first attempt is stamped again.
  const std::string stamp = s.first_point ? DateTimeText(m.wall_clock.Now()) : std::string();
  const ResultCode code = AppendJogPoint(m.config.General.PointFilename, stamp,
                                         JogPointLine(m.config, m.modal, m.state), m.problem);
  if (code == ResultCode::Ok) {
    s.first_point = false;
    s.message.clear();
    Sound(m.speaker, m.time_base, kPointStoredTone);
    return;
  }
  // With only a bell for a speaker the two signals sound alike: the row tells which it was.
  s.message = OneRow(m.problem.Text());
  Sound(m.speaker, m.time_base, kFallingSignal);
}

// Offers the active axis's position for editing and runs the answer as a G92 or G00 block.
// Cancelling, or text that does not start with a number, changes nothing.
void JogMode::EnterPosition(Session& s, bool go_to) {
  Machine& m = machine_;
  const AxisConfig& axis = m.config.Axis(s.active_axis);
  double shown = m.state.ProgramPosition[static_cast<std::size_t>(s.active_axis - 1)];
  // Blocks are read in program units, so a linear position is converted before it is shown; angles
  // are offered as they are.
  if (axis.IsLinear) shown = ToProgramUnits(shown, m.modal, m.config);
  EntryBox box;
  box.title = go_to ? "Absolute position target (G00)?" : "Set axis position (G92)";
  box.prompt = go_to ? "New Value" : "New Value for " + axis.Designator;
  box.kind = EntryKind::Real;
  std::string value = NumberText(shown);
  if (!s.dialogs->Enter(box, value)) return;
  double typed = 0;
  if (std::sscanf(value.c_str(), "%lf", &typed) != 1) return;
  const std::string words = axis.Designator + NumberText(typed);
  if (!go_to) {
    RunBlock("G92" + words);
    return;
  }
  // The typed value is an absolute target, so incremental mode is switched off for this one block
  // and put back whether or not it succeeds.
  const bool incremental = m.modal.incremental;
  m.modal.incremental = false;
  RunBlock("G00" + words);
  m.modal.incremental = incremental;
}

// Homes in two moves, towards the switch until it is active and then away until it is released,
// and assigns the home positions at the end. If either move fails, it returns before assigning
// them.
void JogMode::HomeAxis(Session& s) {
  Machine& m = machine_;
  const MachineConfig& config = m.config;
  const int line = io::kHomeSwitch1 + s.active_axis - 1;
  if (!config.Line(line).Enabled) return;
  const std::string& designator = config.Axis(s.active_axis).Designator;
  // The axes homed together: those with the active axis's designator and a home switch of their
  // own (an axis without one would run the whole travel).
  std::array<bool, kMaxAxes> homed{};
  for (int axis = 1; axis <= config.AxisCount(); ++axis)
    homed[static_cast<std::size_t>(axis - 1)] =
        config.Axis(axis).Designator == designator && config.Line(io::kHomeSwitch1 + axis - 1).Enabled;
  const int direction = config.Axis(s.active_axis).HomeDirection;
  // Homed axes get the same far target while the others keep their present position; the expected
  // switch state is set for all axes before the move starts.
  const auto move_homed = [&](double travel, bool expected_active) {
    AxisReals target = m.state.ProgramPosition;
    for (int i = 0; i < kMaxAxes; ++i) {
      if (homed[static_cast<std::size_t>(i)]) target[static_cast<std::size_t>(i)] = travel;
      m.motion_state.HomeExpectedActive[static_cast<std::size_t>(i)] = expected_active;
    }
    return MoveTo(target, move_flags::kHoming);
  };
  m.Motion().ReadInputs();
  // An axis already on its switch skips the approach. With a HomeDirection of -1 the approach aims
  // at -1000 and the second move at +1000.
  if (!m.Motion().LineActive(line) && move_homed(direction * kHomeTravel, true) != ResultCode::Ok) return;
  if (move_homed(-direction * kHomeTravel, false) != ResultCode::Ok) return;
  for (int axis = 1; axis <= config.AxisCount(); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    // Each homed axis takes its own HomePosition, even where several share a designator.
    if (homed[i]) m.state.MachinePosition[i] = config.Axis(axis).HomePosition;
  }
  m.state.CommandedPosition = m.state.MachinePosition;
  UpdateProgramPosition(m.PortMotion().Context());
}

}  // namespace moltrane
