// Jog mode on the simulated machine, virtual clock and scripted held keys: what the keys move,
// switch and record, and what the simulated table did.
#include <gtest/gtest.h>

#include "report/box_run_control.h"
#include "ui/jog_entry.h"
#include "ui/jog_rig.h"

namespace moltrane::testing {
namespace {

using namespace jog_key;

constexpr double kStep = 0.0001;  // JogMill's step increment, inches

// The scripted operator's answers, with its jog entered for real.
struct JogAnsweringOperator final : Operator {
  // Both objects are held by reference and must outlive this operator; the tests declare them
  // before it in the same scope.
  JogAnsweringOperator(Operator& inner, JogEntry& jog) : inner_(inner), jog_(jog) {}
  int Ask(const QuestionBox& box) override { return inner_.Ask(box); }
  bool Enter(const EntryBox& box, std::string& value) override { return inner_.Enter(box, value); }
  void ShowNotice(const NoticeWindow& notice) override { inner_.ShowNotice(notice); }
  void CloseNotice() override { inner_.CloseNotice(); }
  void MessageLine(const std::string& text, std::uint8_t attribute) override { inner_.MessageLine(text, attribute); }
  void RefreshStatus() override {}
  // No keys are ever offered here, so the dialogs go on by their queued answers alone, while the
  // jog reads the scripted held keys.
  bool KeyWaiting() override { return false; }
  std::optional<KeyCode> ReadKey() override { return std::nullopt; }
  // This is the one request that is not passed to the inner operator or dropped: choosing Jog in a
  // dialog runs the real jog entry, with the flag the dialog hands over.
  ResultCode Jog(bool update_position) override { return jog_.Jog(update_position); }
  Operator& inner_;
  JogEntry& jog_;
};

TEST(JogContinuous, RightHeldHalfASecondEndsWhereTheTableIs) {
  struct Case {
    const char* name;
    bool alt;
  };
  // The slow distance is carried into the second pass, so the slow case has to stay first in the
  // list.
  double slow_distance = 0;
  for (const Case c : {Case{"slow", false}, Case{"fast with Alt", true}}) {
    SCOPED_TRACE(c.name);
    JogRig rig(JogMill());
    // Alt goes down 0.05 s before the arrow, so the move is fast from its start.
    if (c.alt) rig.keys.Press(0.05, scan::kAlt);
    rig.keys.Press(0.1, scan::kRight);
    rig.keys.Release(0.6, scan::kRight);
    // Esc comes 0.4 s after the arrow is released, which leaves time to slow down before the jog
    // ends.
    rig.keys.Tap(1.0, scan::kEsc);
    rig.Run();
    const MachineState& state = rig.t.machine.state;
    EXPECT_GT(rig.Position(1), 0.05);
    // The table moves in whole steps, so the position may differ from it by rounding: at most half
    // a step, 0.00005 in.
    EXPECT_NEAR(rig.Position(1), rig.sim->TablePosition(1), kStep / 2);
    EXPECT_EQ(state.CommandedPosition[0], state.MachinePosition[0]);
    EXPECT_DOUBLE_EQ(rig.Program(1), rig.Position(1));
    EXPECT_EQ(rig.Position(2), 0);
    EXPECT_EQ(rig.sim->ViolationCount(), 0u);
    if (!c.alt) slow_distance = rig.Position(1);
    if (c.alt) {
      EXPECT_GT(rig.Position(1), 2 * slow_distance);
    }
  }
}

TEST(JogContinuous, WithoutPositionUpdateTheTableMovesAndMachinePositionStays) {
  JogRig rig(JogMill());
  rig.jog.update_position = false;
  rig.keys.Press(0.1, scan::kLeft);
  rig.keys.Release(0.3, scan::kLeft);
  rig.keys.Tap(0.6, scan::kEsc);
  rig.Run();
  // The table must really have moved to the negative side. Without this, the two zero checks below
  // would also pass if the key had done nothing.
  EXPECT_LT(rig.sim->TablePosition(1), -0.01);
  EXPECT_EQ(rig.Position(1), 0);
  EXPECT_EQ(rig.t.machine.state.CommandedPosition[0], 0);
}

// The " Confirm Motion Abort " dialog's Jog, then Continue: the jog moves the table and leaves
// MachinePosition alone, so the interrupted move goes on from where it was; from M06 under
// M6JogUpdateDistances the jog's moves count. The entry leaves the flag as it found it.
TEST(JogEntry, TheAbortDialogsJogLeavesThePositionAndM06sMayUpdateIt) {
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "from M06 with M6JogUpdateDistances" : "from the abort dialog");
    JogRig rig(JogMill());
    KeyboardJogEntry entry(rig.jog);
    // The control asks its questions through this operator, so the Jog button leads back into the
    // rig's own jog while the control's call is still running.
    JogAnsweringOperator op(rig.t.op, entry);
    BoxRunControl control(op, rig.t.machine.shutdown);
    rig.keys.Press(0.1, scan::kRight);
    rig.keys.Release(0.3, scan::kRight);
    rig.keys.Tap(0.6, scan::kEsc);
    if (update) {
      // The answers are button numbers queued in the order of the questions. The tool change needs
      // one, as it goes on after the jog; the abort dialog comes up again after its jog and needs
      // a second answer to continue.
      rig.t.op.AnswerButton(1);  // the M06 box's Jog, after which the change goes on
    } else {
      rig.t.op.AnswerButton(0);  // Jog
      rig.t.op.AnswerButton(2);  // Continue
    }
    ToolChangeQuestion question{"", 1, true};
    const bool continued = update ? control.ToolChange(question) == ToolChangeChoice::Continue
                                  : control.EmergencyStop() == PauseChoice::Continue;
    EXPECT_TRUE(continued);
    EXPECT_GT(rig.sim->TablePosition(1), 0.01);
    // Where the jog counts, the position follows the table. Otherwise it stays exactly 0, though
    // the table has moved by more than 0.01 in.
    if (update) EXPECT_NEAR(rig.Position(1), rig.sim->TablePosition(1), 1e-9);
    else EXPECT_EQ(rig.Position(1), 0);
    EXPECT_TRUE(rig.jog.update_position);
  }
}

TEST(JogDiscrete, KeysMoveByTheIncrementOfTheJogUnits) {
  struct Case {
    const char* name;
    bool program_inch;  // the jog units start as the program units
    int axes;
    int key;
    int axis;
    int index;
    double moved;  // native units (degrees)
  };
  // An index means different increments in the two tables: 0.01 is element 3 of the inch table but
  // element 2 of the metric one. On the inch machine 0.01 mm is 0.01 / 25.4, about 0.000394 in.
  // Key 0 stands for the case that presses both arrows.
  const Case cases[] = {
      {"0.01 in right", true, 3, scan::kRight, 1, 3, 0.01},
      {"0.1 in down on Y", true, 3, scan::kDown, 2, 4, -0.1},
      {"0.01 mm on an inch machine", false, 3, scan::kPgUp, 3, 2, 0.01 / 25.4},
      {"0.01 degree on A", false, 4, scan::kEquals, 4, 2, 0.01},
      {"both keys of a pair: nothing", true, 3, 0, 1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config = JogMill(c.axes);
    // The index goes into both tables and for all axes, so the case holds whichever units and axis
    // the key selects.
    config.Jog.Imperial.AxisIndex.fill(static_cast<std::int16_t>(c.index));
    config.Jog.Metric.AxisIndex.fill(static_cast<std::int16_t>(c.index));
    JogRig rig(config);
    // With JogMode off, a key press moves by one increment instead of running for as long as it is
    // held.
    rig.t.machine.state.JogMode = false;
    rig.t.machine.modal.WorkInImperialSystem = c.program_inch;
    if (c.key != 0) {
      rig.keys.Tap(0.1, c.key);
    } else {
      // Both arrows go down at the same moment and come up together, so neither is ever seen alone
      // and no increment is started.
      rig.keys.Press(0.1, scan::kLeft);
      rig.keys.Press(0.1, scan::kRight);
      rig.keys.Release(0.3, scan::kLeft);
      rig.keys.Release(0.3, scan::kRight);
    }
    rig.keys.Tap(1.0, scan::kEsc);
    rig.Run();
    // The commanded position keeps the exact increment, while the table can only reach whole
    // steps. 0.000394 in is 3.94 steps, so the table stops at 4, or 0.0004 in, well within half a
    // step.
    EXPECT_NEAR(rig.t.machine.state.CommandedPosition[c.axis - 1], c.moved, 1e-12);
    EXPECT_NEAR(rig.sim->TablePosition(c.axis), c.moved, kStep / 2 + 1e-12);
    EXPECT_EQ(rig.sim->ViolationCount(), 0u);
  }
}

TEST(JogDiscrete, DigitsSelectIncrementsAndAltDigitsAxes) {
  JogRig rig(JogMill());
  rig.keys.AltTap(0.1, DigitCode(2));  // axis 2 active
  rig.keys.AltTap(0.3, DigitCode(5));  // no axis 5: increment element 5 for axis 2
  rig.keys.Tap(0.5, DigitCode(10));    // "0": element 10...
  rig.keys.Tap(0.6, kJ);               // ... then one down
  rig.keys.Tap(0.7, kZ);               // Z active
  rig.keys.Tap(0.8, kK);
  rig.keys.Tap(1.0, scan::kEsc);
  rig.Run();
  const JogUnitTable& inch = rig.t.machine.config.Jog.Imperial;
  // X was never active and keeps its 1. Y went to 5, then 10, and J took it down to 9. K raised Z
  // from 1 to 2.
  EXPECT_EQ(inch.AxisIndex[0], 1);
  EXPECT_EQ(inch.AxisIndex[1], 9);
  EXPECT_EQ(inch.AxisIndex[2], 2);
  // The increments were chosen in inches, so Y's metric choice has to stay where it was.
  EXPECT_EQ(rig.t.machine.config.Jog.Metric.AxisIndex[1], 1);
}

TEST(JogKeyboard, ToolAndFixtureWrap) {
  struct Case {
    int key;
    int tool, fixture;  // before
    int tool_after, fixture_after;
  };
  // Tools run from 0 to 60 and fixtures from 0 to 6, and both wrap at either end. T and F count
  // up, R and D down: T on tool 60 gives 0, and D on fixture 0 gives 6.
  const Case cases[] = {{kT, 60, 0, 0, 0}, {kR, 0, 0, 60, 0}, {kT, 5, 0, 6, 0},
                        {kF, 0, 6, 0, 0}, {kD, 0, 0, 0, 6}, {kF, 0, 2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    JogRig rig(JogMill());
    ModalState& modal = rig.t.machine.modal;
    modal.tool_in_use = static_cast<std::int16_t>(c.tool);
    modal.fixture_in_use = static_cast<std::int16_t>(c.fixture);
    // Only the last tool and the last fixture get an offset here, so the program position shows
    // whether the new choice was applied and not merely counted.
    rig.t.machine.tools.Entry(60).Offset[0] = 2;
    rig.t.machine.fixtures.Entry(6).Offset[0] = 3;
    rig.keys.Tap(0.1, c.key);
    rig.keys.Tap(0.5, scan::kEsc);
    rig.Run();
    EXPECT_EQ(modal.tool_in_use, c.tool_after);
    EXPECT_EQ(modal.fixture_in_use, c.fixture_after);
    // The machine stays at 0, so the program position is the sum of the offsets in use: 2 after R
    // wraps to tool 60, 3 after D wraps to fixture 6, and 0 in the other cases.
    EXPECT_DOUBLE_EQ(rig.Program(1), (c.tool_after == 60 ? 2 : 0) + (c.fixture_after == 6 ? 3 : 0));
  }
}

TEST(JogKeyboard, LimitAndProbeWarnWithoutTheirInputs) {
  JogRig rig(JogMill());
  rig.keys.Tap(0.1, kL);
  rig.keys.Tap(0.3, kP);
  rig.keys.Tap(0.6, scan::kEsc);
  rig.Run();
  EXPECT_EQ(rig.Questions(), (std::vector<std::string>{
                                 " Warning / No limit switches are|configured for this machine.",
                                 " Warning /  No probe input is|configured for this machine."}));
  // Removed around each box and installed again after it.
  EXPECT_EQ(rig.keys.installs, 3);
  // The jog installs the keys once at its start and again after each of the two boxes, which makes
  // 3. It removes them before each box and once more at the end, so the counts must match.
  EXPECT_EQ(rig.keys.removes, 3);

  // The same keys on a machine that has a limit switch and a probe input must raise no box at all.
  MachineConfig with_inputs = JogMill();
  EnableLine(with_inputs, io::kLimit1, 2, 13);
  EnableLine(with_inputs, io::kTouchProbe, 2, 12);
  JogRig quiet(with_inputs);
  quiet.keys.Tap(0.1, kL);
  quiet.keys.Tap(0.3, kP);
  quiet.keys.Tap(0.6, scan::kEsc);
  quiet.Run();
  EXPECT_TRUE(quiet.Questions().empty());
}

// Without a tool or fixture in use G92 sets the machine position itself.
TEST(JogKeyboard, ZeroAndSetPositions) {
  struct Case {
    const char* name;
    // The scripts are lambdas without captures, so a plain function pointer can hold them; the
    // keys to fill come in as the argument.
    void (*script)(ScriptedHeldKeys& keys);
    AxisReals program;
  };
  // Alt+Z acts on the active axis, not on Z: after Y is chosen it zeroes Y and leaves Z at -0.125.
  const Case cases[] = {
      {"Alt+M zeroes every axis", [](ScriptedHeldKeys& k) { k.AltTap(0.1, kM); }, {0, 0, 0}},
      {"Alt+Z zeroes the active axis", [](ScriptedHeldKeys& k) { k.Tap(0.1, kY); k.AltTap(0.2, kZ); }, {0.5, 0, -0.125}},
      {"Alt+E sets the active axis", [](ScriptedHeldKeys& k) { k.Tap(0.1, kZ); k.AltTap(0.2, kE); }, {0.5, 0.25, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JogRig rig(JogMill());
    MachineState& state = rig.t.machine.state;
    state.MachinePosition = state.CommandedPosition = state.ProgramPosition = {0.5, 0.25, -0.125};
    // The simulated table is set to the same place as the machine's positions; otherwise the two
    // would disagree before the first key.
    rig.sim->Wire(state.MachinePosition);
    // The answer is queued in all three cases, but only Alt+E asks for a value.
    rig.t.op.AnswerEntry("1.5");
    c.script(rig.keys);
    rig.keys.Tap(0.6, scan::kEsc);
    rig.Run();
    for (int axis = 1; axis <= 3; ++axis) {
      EXPECT_DOUBLE_EQ(rig.Program(axis), c.program[axis - 1]) << axis;
      EXPECT_DOUBLE_EQ(rig.Position(axis), c.program[axis - 1]) << axis;
    }
    // The table still stands at 0.5 even where X now reads 0: these keys change what the position
    // is called, not where the axis is.
    EXPECT_EQ(rig.sim->TablePosition(1), 0.5);  // nothing moved
  }
}

TEST(JogKeyboard, EnterAndGoToPromptsAndTheAbsoluteMove) {
  JogRig rig(JogMill());
  MachineState& state = rig.t.machine.state;
  state.MachinePosition = state.CommandedPosition = state.ProgramPosition = {0.5, 0.25, -0.125};
  rig.sim->Wire(state.MachinePosition);
  // Incremental mode is on to show that the prompt's target is taken as absolute: from 0.5, an
  // incremental 0.75 would end at 1.25. The mode must be on again afterwards.
  rig.t.machine.modal.incremental = true;
  // The answers are used up in the order of the prompts. An empty optional cancels the first one,
  // so Y has to keep its 0.25.
  rig.t.op.AnswerEntry(std::nullopt);  // Alt+E cancelled
  rig.t.op.AnswerEntry("0.75");        // Alt+G on X
  rig.keys.Tap(0.1, kY);
  rig.keys.AltTap(0.2, kE);
  rig.keys.Tap(0.4, kX);
  rig.keys.AltTap(0.5, kG);
  // Esc is pressed and never released, so it is still down when the jog next looks at the keys,
  // however long the move takes.
  rig.keys.Press(2.0, scan::kEsc);
  rig.Run();
  const auto entries = rig.t.op.RecordsOf(ScriptedOperator::Kind::Entry);
  // The prompts are read by index below, so their number is settled first.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title + "/" + entries[0].text, "Set axis position (G92)/New Value for Y");
  EXPECT_EQ(entries[1].title + "/" + entries[1].text, "Absolute position target (G00)?/New Value");
  EXPECT_DOUBLE_EQ(state.ProgramPosition[1], 0.25);
  EXPECT_NEAR(state.MachinePosition[0], 0.75, 1e-9);  // absolute, though incremental was on
  EXPECT_NEAR(rig.sim->TablePosition(1), 0.75, kStep / 2);
  EXPECT_TRUE(rig.t.machine.modal.incremental);
}

TEST(JogKeyboard, HomeAxisOnlyWithItsSwitch) {
  for (bool has_switch : {false, true}) {
    SCOPED_TRACE(has_switch);
    MachineConfig config = JogMill();
    // The home position differs on purpose from the switch's place at -0.3: after homing the axis
    // reads -2, while the table stands near -0.3.
    config.Axis(1).HomePosition = -2;
    config.Axis(1).HomeDirection = -1;
    if (has_switch) EnableLine(config, io::kHomeSwitch1, 3, 15);
    config.General.Home_Feed = 30;
    SimSettings sim;
    // The simulated machine has its switch in both cases and only the configured input line
    // differs, so an axis that stays still shows that the configuration decides.
    sim.Axes[0].HasHomeSwitch = true;
    sim.Axes[0].HomeSwitch = -0.3;
    JogRig rig(config, sim);
    rig.keys.AltTap(0.1, kH);
    rig.keys.Press(0.5, scan::kEsc);  // held: homing takes longer
    rig.Run();
    if (!has_switch) {
      EXPECT_EQ(rig.Position(1), 0);
      EXPECT_EQ(rig.sim->TablePosition(1), 0);
      continue;
    }
    EXPECT_DOUBLE_EQ(rig.Position(1), -2);
    EXPECT_DOUBLE_EQ(rig.t.machine.state.CommandedPosition[0], -2);
    EXPECT_NEAR(rig.sim->TablePosition(1), -0.3, 0.01);  // backed off its switch
    EXPECT_EQ(rig.Position(2), 0);
  }
}

TEST(JogKeyboard, PointsAreAppendedWithTheStampFirst) {
  JogRig rig(JogMill());
  rig.t.machine.state.MachinePosition = {1, 2, 3};
  // Tones sounded before this point are dropped, so that only those of the point key are counted.
  rig.t.speaker.Clear();
  // O is pressed twice in one jog: the first press writes the stamp line and the point, the second
  // only the point.
  rig.keys.Tap(0.1, kO);
  rig.keys.Tap(1.0, kO);
  rig.keys.Tap(2.0, scan::kEsc);
  rig.Run();
  // The lines end in a carriage return and line feed, and the stamp line opens with a semicolon.
  // The coordinates have six decimals.
  EXPECT_EQ(rig.dir.Read("points.dat"),
            ";03/12/2005:14:05:09.33\r\nX  1.000000 Y  2.000000 Z  3.000000 \r\n"
            "X  1.000000 Y  2.000000 Z  3.000000 \r\n");
  // Each stored point sounds one tone, so two presses make two.
  ASSERT_EQ(rig.t.speaker.Tones().size(), 2u);
  EXPECT_EQ(rig.t.speaker.Tones()[0].frequency_hz, 2000);
  EXPECT_EQ(rig.t.speaker.Tones()[0].duration_ms, 350);
}

TEST(JogKeyboard, AnUnwritablePointFileSoundsFallingTonesAndSaysWhy) {
  JogRig rig(JogMill());
  // The folder "missing" is never created, so the file cannot be opened for writing.
  const std::string file = rig.dir.File("missing/points.dat");
  rig.t.machine.config.General.PointFilename = file;
  rig.t.speaker.Clear();
  rig.keys.Tap(0.1, kO);
  rig.keys.Press(2.0, scan::kEsc);
  rig.Run();
  std::vector<int> heard;
  for (const auto& tone : rig.t.speaker.Tones()) heard.push_back(tone.frequency_hz);
  // Failure is heard as three falling tones, unlike the single 2000 Hz tone of a stored point.
  EXPECT_EQ(heard, (std::vector<int>{200, 150, 100}));
  EXPECT_EQ(rig.t.machine.problem.Text(), "Unable to access this file:|" + file);
  // The window is closed: what its message row showed went with it; the rig keeps the last text.
  EXPECT_NE(rig.jog_message_seen.find("Unable to access this file: "), std::string::npos);
}

TEST(JogExit, KeyboardJogSwitchesSpindleAndCoolantsOffAndLeavesDrivesOn) {
  JogRig rig(JogMill());
  rig.t.machine.modal.feed_mode = FeedMode::PerRevolution;
  // The cursor is shown before the jog, so the check at the end can tell whether the jog put it
  // back.
  rig.screen.ShowCursor(5, 5);
  rig.keys.AltTap(0.1, kS);
  rig.keys.AltTap(0.3, kA);
  rig.keys.AltTap(0.5, kB);
  rig.keys.Press(1.0, scan::kEsc);
  // The outputs are sampled after the last switch key at 0.5 s and before Esc at 1.0 s. Without
  // this look the checks after the jog would also pass if the spindle and coolants had never come
  // on.
  rig.on_pass = [&rig] {
    if (rig.Seconds() > 0.9 && rig.Seconds() < 1.0) {
      rig.spindle_seen = rig.sim->OutputLineActive(io::kSpindleOn) && rig.sim->OutputLineActive(io::kCoolantA) &&
                         rig.sim->OutputLineActive(io::kCoolantB);
      rig.feed_mode_seen = rig.t.machine.modal.feed_mode;
    }
  };
  rig.Run();
  EXPECT_TRUE(rig.spindle_seen);
  // The jog works in feed per minute whatever was set before; the earlier mode has to be back once
  // it ends.
  EXPECT_EQ(rig.feed_mode_seen, FeedMode::PerMinute);
  // Leaving switches off the spindle and both coolants, but the drives stay enabled so that the
  // axes keep holding their positions.
  for (int line : {io::kSpindleOn, io::kCoolantA, io::kCoolantB}) EXPECT_FALSE(rig.sim->OutputLineActive(line)) << line;
  for (int line : {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3})
    EXPECT_TRUE(rig.sim->OutputLineActive(line)) << line;
  EXPECT_FALSE(rig.t.machine.modal.spindle_on || rig.t.machine.modal.coolant_a || rig.t.machine.modal.coolant_b);
  EXPECT_EQ(rig.t.machine.modal.feed_mode, FeedMode::PerRevolution);
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_FALSE(rig.keys.IsInstalled());
  // The hook must not outlast the jog, or later motion would still refer to the keys of a jog that
  // has ended.
  EXPECT_EQ(rig.t.machine.motion_hooks.jog_keys, nullptr);
}

TEST(JogPositioning, SOrCEndsWithItsResult) {
  struct Case {
    int key;
    char result;
  };
  // Esc gives the same result as C, so the caller sees only two outcomes.
  for (const Case c : {Case{kS, 'S'}, Case{kC, 'C'}, Case{scan::kEsc, 'C'}}) {
    SCOPED_TRACE(c.result);
    JogRig rig(JogMill());
    // The spindle is on beforehand because an ordinary keyboard jog would switch it off on
    // leaving, while positioning must not.
    rig.t.machine.modal.spindle_on = true;
    rig.keys.Press(0.2, c.key);
    EXPECT_EQ(rig.Run(true), c.result);
    EXPECT_TRUE(rig.t.machine.modal.spindle_on);  // positioning leaves the spindle alone
    EXPECT_EQ(rig.window_title_seen, " Position Tool / Fixture ");
  }
}

TEST(JogWindow, ShowsThePanelAndTheHeldKeyMethod) {
  JogRig rig(JogMill());
  rig.keys.Press(0.5, scan::kEsc);
  // Each pass replaces the rows of the one before, so what remains is the panel as last seen while
  // the window was open; afterwards the screen no longer shows it.
  rig.on_pass = [&rig] {
    rig.rows_seen.clear();
    for (int row = 1; row <= 25; ++row) rig.rows_seen.push_back(rig.Row(row));
  };
  rig.Run();
  // Screen rows count from 1 and the vector from 0, so rows_seen[1] is row 2, where the window's
  // title stands.
  ASSERT_EQ(rig.rows_seen.size(), 25u);
  EXPECT_NE(rig.rows_seen[1].find(" Jog Mode - Keyboard only "), std::string::npos);
  EXPECT_EQ(rig.rows_seen[2].substr(1, 28), "<ESC>          Exit Jog Mode");
  EXPECT_NE(rig.rows_seen[23].find(" Held keys: scripted "), std::string::npos);
  EXPECT_FALSE(rig.screen.CursorShown());
}

TEST(JogHandWheel, StepsBelowTheLimitMoveAndLargerOnesAreRefused) {
  struct Case {
    const char* name;
    int index;  // 4: 0.1 in, 5: 0.5 in
    int steps;
    double moved;
    std::size_t tones;
  };
  // The move is the number of wheel steps times the increment: 3 steps of 0.1 in give 0.3, and -2
  // give -0.2. At 0.5 in per step the wheel is refused: nothing moves, and three tones sound
  // instead.
  const Case cases[] = {{"0.1 in moves", 4, 3, 0.3, 0}, {"0.1 in back", 4, -2, -0.2, 0},
                        {"0.5 in refused", 5, 1, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config = JogMill();
    EnableLine(config, io::kJogEncoderA, 2, 10);
    EnableLine(config, io::kJogEncoderB, 2, 11);
    config.Jog.Imperial.AxisIndex.fill(static_cast<std::int16_t>(c.index));
    JogRig rig(config);
    // The wheel is tried in step mode, so that the chosen increment sets the distance.
    rig.t.machine.state.JogMode = false;
    rig.t.speaker.Clear();
    rig.sim->ScheduleJogEncoder(static_cast<std::uint64_t>(0.2 * kTicksPerSecond), c.steps,
                                static_cast<std::uint64_t>(0.3 * kTicksPerSecond));
    // Esc comes only at 2.5 s, which leaves the wheel's steps time to arrive and their moves time
    // to finish.
    rig.keys.Press(2.5, scan::kEsc);
    rig.Run();
    EXPECT_NEAR(rig.t.machine.state.CommandedPosition[0], c.moved, 1e-9);
    EXPECT_NEAR(rig.sim->TablePosition(1), c.moved, kStep / 2);
    // The number of tones is settled first, since the check below reads the first one.
    ASSERT_EQ(rig.t.speaker.Tones().size(), c.tones);
    if (c.tones == 3) {
      EXPECT_EQ(rig.t.speaker.Tones()[0].frequency_hz, 200);
    }
  }
}

}  // namespace
}  // namespace moltrane::testing
