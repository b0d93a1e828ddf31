/*
 * Runs the jog loop: draw the panel, read the held keys, act on them, and sleep only when a pass
 * did nothing. Each pass handles command keys first, then continuous or discrete motion according
 * to the machine's JogMode flag, with the hand wheel read in discrete mode only. The session lives
 * on the stack of Jog and is reached through `session_` by the move and message methods, so those
 * may run only while jog mode is open. Motion ends by bringing the commanded and program positions
 * back in line with the machine position where needed.
 */
#include "ui/jog_mode.h"

#include <cmath>

#include "motion/machine_motion.h"
#include "report/report_problem.h"
#include "ui/jog_increment.h"
#include "ui/jog_keys.h"
#include "ui/jog_session.h"

namespace moltrane {

namespace {

// The drive enables stay on when jog mode closes.
constexpr int kDriveEnables[] = {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3};
// Row p belongs to key pair p; the first code is the plus direction and the second the minus,
// before the pair's sign is applied.
constexpr int kPairCodes[kKeyPairCount][2] = {{scan::kRight, scan::kLeft},
                                              {scan::kUp, scan::kDown},
                                              {scan::kPgUp, scan::kPgDn},
                                              {scan::kEquals, scan::kMinus}};

// Restores what jog mode changes on entry, on every way out.
class EntryState {
 public:
  // Has to be constructed before jog mode changes the feed mode, hides the cursor or hooks up the
  // held keys, since it records the values found here.
  EntryState(Machine& machine, TextScreen& screen)
      : machine_(machine),
        screen_(screen),
        feed_mode_(machine.modal.feed_mode),
        cursor_shown_(screen.CursorShown()),
        cursor_column_(screen.CursorColumn()),
        cursor_row_(screen.CursorRow()),
        jog_keys_(machine.motion_hooks.jog_keys) {}
  ~EntryState() {
    machine_.modal.feed_mode = feed_mode_;
    if (cursor_shown_) screen_.ShowCursor(cursor_column_, cursor_row_);
    machine_.motion_hooks.jog_keys = jog_keys_;
  }
  EntryState(const EntryState&) = delete;
  EntryState& operator=(const EntryState&) = delete;

 private:
  Machine& machine_;
  TextScreen& screen_;
  FeedMode feed_mode_;
  bool cursor_shown_;
  int cursor_column_, cursor_row_;
  HeldKeys* jog_keys_;
};

// The machine's operator routed through the jog dialogs while jog mode is open.
class OperatorRoute {
 public:
  // The previous operator is remembered before the switch, so the destructor can put it back.
  OperatorRoute(OperatorSwitch& operators, Operator& dialogs) : operators_(operators) {
    previous_ = &operators_.Current();
    operators_.Use(dialogs);
  }
  ~OperatorRoute() {
    operators_.Use(*previous_);
  }
  OperatorRoute(const OperatorRoute&) = delete;
  OperatorRoute& operator=(const OperatorRoute&) = delete;

 private:
  OperatorSwitch& operators_;
  Operator* previous_ = nullptr;
};

// Brings an angle into one turn by whole turns: 370 becomes 10 and -30 becomes 330.
double Wrapped360(double degrees) {
  while (degrees >= 360) degrees -= 360;
  while (degrees < 0) degrees += 360;
  return degrees;
}

}  // namespace

JogMode::JogMode(Machine& machine, OperatorSwitch& operators, EventLoop& loop, WindowStack& stack,
                 const Palette& palette, HeldKeys& keys, StatusText& status)
    : machine_(machine), operators_(operators), loop_(loop), stack_(stack), palette_(palette), keys_(keys),
      status_(status) {}

// Sets up the session, loops until a key ends it or shutdown is requested, and then undoes the
// setup. `result` is written only when a positioning run ends.
ResultCode JogMode::Jog(bool positioning, char* result) {
  if (session_ != nullptr) return ResultCode::Ok;  // open already (a question asked inside it)
  Machine& m = machine_;
  Session s;
  s.positioning = positioning;
  s.limit_on = !positioning;
  s.first_point = !positioning;
  s.jog_imperial = m.modal.WorkInImperialSystem;
  s.wheel_limit = m.config.General.ConfiguredAsImperial ? kHandWheelLimit_in : kHandWheelLimit_in * kMillimetresPerInch;
  s.jog.update_position = update_position;
  map_ = jog_key::KeyMapOf(m.config.JogKeys);
  // The dialogs take the current operator before the route below replaces it; created later, they
  // would be handed themselves.
  s.dialogs = std::make_unique<JogDialogs>(operators_.Current(), keys_, loop_, map_);
  s.window = std::make_unique<JogWindow>(positioning, loop_.Screen(), palette_, keys_.Method());

  // The guards are declared after the session, so they are destroyed first: the operator is
  // switched back while the session's dialogs still exist, then the entry state is restored.
  EntryState restored(m, loop_.Screen());
  OperatorRoute route(operators_, *s.dialogs);
  session_ = &s;
  stack_.Open(*s.window);
  for (int line : kDriveEnables) m.Motion().SetLine(line, true);
  m.modal.feed_mode = FeedMode::PerMinute;
  loop_.Screen().HideCursor();
  s.pairs = AssignKeyPairs(m.config);
  m.motion_hooks.jog_keys = &keys_;
  keys_.Install(map_);

  status_.Refresh();
  while (!s.exit && !Stopping()) {
    Draw(s);
    loop_.Show();
    if (Pass(s)) continue;
    // Nothing moved: sleep until a key changes, shortly while a key (Alt alone) is held or the
    // hand wheel's inputs are to be read.
    const bool wheel = m.config.Line(io::kJogEncoderA).Enabled && m.config.Line(io::kJogEncoderB).Enabled &&
                       !m.state.JogMode;
    keys_.Wait(wheel ? kHandWheelWait_ms : AnyKeyDown() ? kHeldWait_ms : kIdleWait_ms);
  }

  keys_.Remove();
  // Key presses made during jogging may also be queued as ordinary input; dropping them keeps them
  // from reaching whatever reads input next.
  loop_.DropWaitingInput();
  stack_.Close(*s.window);
  if (!positioning) {
    // Keyboard jog can switch these outputs on, so leaving it turns the lines off and clears the
    // modal flags to match. Positioning has no keys for them and leaves them alone.
    for (int line : {io::kSpindleOn, io::kCoolantA, io::kCoolantB}) m.Motion().SetLine(line, false);
    m.modal.spindle_on = m.modal.coolant_a = m.modal.coolant_b = false;
  }
  session_ = nullptr;
  status_.Refresh();
  if (positioning && result != nullptr) *result = s.result;
  return ResultCode::Ok;
}

// A true result makes the loop redraw and run again without sleeping, which is why refused wheel
// steps and pure key actions count too.
bool JogMode::Pass(Session& s) {
  keys_.Poll();
  bool acted = s.positioning ? PositioningKeys(s) : KeyboardKeys(s);
  if (s.exit || Stopping()) return true;
  // The call stands on the left of the || so that it runs even when an earlier key has acted; the
  // hand wheel line below relies on the same order.
  acted = CommonKeys(s) || acted;
  JogStep(machine_.PortMotion().Io(), machine_.PortMotion().Context(), s.jog, s.active_axis, 1, false, false,
          JogAction::Stop);
  bool moved = machine_.state.JogMode ? ContinuousJog(s) : DiscreteJog(s);
  if (!machine_.state.JogMode) moved = HandWheelStep(s) || moved;
  // In incremental mode angles may run past one turn; they are wrapped only in absolute mode.
  if (!machine_.modal.incremental) WrapAngularAxes();
  if (acted || moved) status_.Refresh();
  return acted || moved;
}

bool JogMode::AnyKeyDown() const {
  for (int code = 1; code < kJogKeyCount; ++code)
    if (keys_.Down(code)) return true;
  return false;
}

void JogMode::WaitRelease(int code) { WaitReleaseBoth(code, code); }

// Blocks until both keys are up, polling after each wait because the key states change only
// through Poll. A shutdown request ends the wait even with a key held.
void JogMode::WaitReleaseBoth(int first, int second) {
  keys_.Poll();
  while ((keys_.Down(first) || keys_.Down(second)) && !Stopping()) {
    keys_.Wait(kIdleWait_ms);
    keys_.Poll();
  }
}

// Moves one pair at a time: JogStep is called repeatedly while the key state stays the same, then
// with KeyReleased until it returns false. Another pair's key gets its turn only after that.
bool JogMode::ContinuousJog(Session& s) {
  PortMotionIo& io = machine_.PortMotion().Io();
  MotionContext& ctx = machine_.PortMotion().Context();
  bool moved = false;
  for (int p = 0; p < kKeyPairCount; ++p) {
    const KeyPair pair = s.pairs[static_cast<std::size_t>(p)];
    if (pair.axis == 0) continue;
    const auto held = [&] {
      const bool plus = Down(kPairCodes[p][0]), minus = Down(kPairCodes[p][1]);
      // Both keys together count as none, so pressing the opposite key during a jog ends the held
      // phase just as letting go does.
      return plus == minus ? 0 : plus ? 1 : -1;
    };
    const int key = held();
    if (key == 0) continue;
    const int dir = key * pair.sign;
    moved = true;
    // Alt is read again on each step, so pressing or releasing it takes effect in the middle of a
    // jog.
    while (!Stopping() && held() == key &&
           JogStep(io, ctx, s.jog, pair.axis, dir, Alt(), s.limit_on, JogAction::KeyHeld))
      keys_.Poll();
    while (JogStep(io, ctx, s.jog, pair.axis, dir, Alt(), s.limit_on, JogAction::KeyReleased)) {
    }
  }
  if (moved) {
    // The steps work on the machine position; without this the next discrete move would start from
    // a stale program position.
    machine_.state.CommandedPosition = machine_.state.MachinePosition;
    UpdateProgramPosition(ctx);
  }
  return moved;
}

std::uint16_t JogMode::DiscreteFlags(const Session& s) const {
  switch (s.speed) {
    case Speed::Rapid: return move_flags::kRapid;
    case Speed::Normal: return 0;
    case Speed::Probing: return move_flags::kStopOnProbe;
  }
  return move_flags::kRapid;
}

ResultCode JogMode::MoveTo(const AxisReals& target, std::uint16_t flags) {
  Session& s = *session_;
  if (!s.jog.update_position) flags |= move_flags::kNoPositionUpdate;
  const ResultCode code = machine_.Motion().MoveTo(target, flags);
  // With updating off the machine position stays put, so the commanded position is set back to it
  // and the program position worked out again.
  if (!s.jog.update_position) {
    machine_.state.CommandedPosition = machine_.state.MachinePosition;
    UpdateProgramPosition(machine_.PortMotion().Context());
  }
  if (code != ResultCode::Ok) Report(code);
  return code;
}

// Makes one move per key press: the target is the program position plus one increment, and the
// wait for release prevents repeats.
bool JogMode::DiscreteJog(Session& s) {
  AxisReals target = machine_.state.ProgramPosition;
  bool moved = false;
  for (int p = 0; p < kKeyPairCount; ++p) {
    const KeyPair pair = s.pairs[static_cast<std::size_t>(p)];
    if (pair.axis == 0) continue;
    const bool plus = Down(kPairCodes[p][0]), minus = Down(kPairCodes[p][1]);
    if (plus == minus) continue;
    // The jogged axis becomes the active one, so the increment keys and the hand wheel then apply
    // to it.
    s.active_axis = pair.axis;
    // With sign -1 and an increment of 0.1, the plus key lowers the target by 0.1.
    target[static_cast<std::size_t>(pair.axis - 1)] +=
        (plus ? 1 : -1) * pair.sign * JogIncrement(machine_.config, pair.axis, s.jog_imperial);
    MoveTo(target, DiscreteFlags(s));
    // The target is read back because a failed move, or one without position update, may not have
    // reached it; the next pair must not inherit that difference.
    target = machine_.state.ProgramPosition;
    moved = true;
    WaitReleaseBoth(kPairCodes[p][0], kPairCodes[p][1]);
  }
  return moved;
}

bool JogMode::HandWheelStep(Session& s) {
  const MachineConfig& config = machine_.config;
  if (!config.Line(io::kJogEncoderA).Enabled || !config.Line(io::kJogEncoderB).Enabled) return false;
  HandlerMotion& motion = machine_.Motion();
  motion.ReadInputs();
  const int count = s.wheel.Read(motion.LineActive(io::kJogEncoderA), motion.LineActive(io::kJogEncoderB));
  if (count == 0) return false;
  const double distance = count * JogIncrement(config, s.active_axis, s.jog_imperial);
  // On an inch machine with an increment of 0.1, a count of 2 moves 0.2, while a count of 3 makes
  // 0.3, reaches the 0.251 limit and only sounds the signal.
  if (std::fabs(distance) >= s.wheel_limit) {
    Sound(machine_.speaker, machine_.time_base, kFallingSignal);
    return true;
  }
  AxisReals target = machine_.state.ProgramPosition;
  target[static_cast<std::size_t>(s.active_axis - 1)] += distance;
  MoveTo(target, DiscreteFlags(s));
  return true;
}

void JogMode::WrapAngularAxes() {
  MachineState& state = machine_.state;
  bool changed = false;
  for (int axis = 1; axis <= machine_.config.AxisCount(); ++axis) {
    if (machine_.config.Axis(axis).IsLinear) continue;
    const auto i = static_cast<std::size_t>(axis - 1);
    // Both positions are wrapped together, since wrapping one alone would leave them whole turns
    // apart.
    for (double* position : {&state.MachinePosition[i], &state.CommandedPosition[i]}) {
      const double wrapped = Wrapped360(*position);
      changed = changed || wrapped != *position;
      *position = wrapped;
    }
  }
  if (changed) UpdateProgramPosition(machine_.PortMotion().Context());
}

void JogMode::Report(ResultCode code) {
  const ProblemSettings settings{machine_.config.General.Verbose, machine_.config.General.StopOnIllegalCodes,
                                 machine_.run.DryVerify()};
  ReportProblem(code, machine_.problem, *session_->dialogs, settings);
}

void JogMode::Warn(const std::string& text) { session_->dialogs->Ask({" Warning ", text, {"   ~O~K   "}, {}, true, 0}); }

void JogMode::RunBlock(const std::string& line) {
  if (ResultCode code = machine_.RunLine(line); code != ResultCode::Ok) Report(code);
}

void JogMode::Draw(Session& s) {
  const MachineConfig& config = machine_.config;
  JogPanelView view;
  view.positioning = s.positioning;
  view.continuous = machine_.state.JogMode;
  // While probing, the panel shows the speed that returns when the probe is switched off.
  view.rapid = (s.speed == Speed::Probing ? s.speed_before_probe : s.speed) == Speed::Rapid;
  view.limit_on = s.limit_on;
  view.probe_on = s.probe_on;
  const std::string& designator = config.Axis(s.active_axis).Designator;
  view.active_axis = config.General.SyncAxisIndices ? "Sync " + designator
                                                    : " [" + std::to_string(s.active_axis) + "] " + designator;
  view.increment_index = IncrementIndex(config, s.active_axis, s.jog_imperial);
  for (int p = 0; p < kKeyPairCount; ++p) {
    const int axis = s.pairs[static_cast<std::size_t>(p)].axis;
    if (axis == 0) continue;
    view.pair_labels[static_cast<std::size_t>(p)] = AxisLabel(config, axis);
    view.pair_increments[static_cast<std::size_t>(p)] = JogIncrementText(config, axis, s.jog_imperial);
  }
  // Up to four axes all fit on the pairs, so the key for changing the fourth is offered only from
  // five axes on.
  view.change_fourth = config.AxisCount() > kKeyPairCount;
  s.window->Show(JogPanelLines(view));
  s.window->ShowMessage(s.message);
}

}  // namespace moltrane
