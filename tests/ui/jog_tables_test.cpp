// The rules of jog mode that need no machine: key pairs, the hand wheel's decoding, the jog
// increments and their synchronising, the panel texts and the point lines.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "ui/hand_wheel.h"
#include "ui/jog_increment.h"
#include "ui/jog_key_pairs.h"
#include "ui/jog_panel.h"
#include "ui/jog_point_file.h"
#include "ui/jog_rig.h"

namespace moltrane::testing {
namespace {

// Axis numbers count from 1, so letters[n] names axis n + 1. The inverted list also holds axis
// numbers, not letter positions: {3} with five letters turns the jog keys of the third letter's
// axis round.
MachineConfig WithAxes(MachineType type, std::vector<std::string> letters, std::vector<int> inverted = {}) {
  MachineConfig config;
  config.General.machine_type = type;
  SetAxisCount(config, static_cast<int>(letters.size()));
  for (std::size_t n = 0; n < letters.size(); ++n) config.Axis(static_cast<int>(n + 1)).Designator = letters[n];
  for (int axis : inverted) config.Axis(axis).InvertJogKeys = true;
  return config;
}

// The expected pairs stand in key order: Left/Right, Up/Down, PgUp/PgDn and plus/minus. An axis of
// 0 means that the pair jogs nothing, and the sign beside it is then a filler.
struct PairCase {
  const char* name;
  MachineType type;
  std::vector<std::string> letters;
  std::vector<int> inverted;
  KeyPairs expected;
};

TEST(JogKeyPairs, FollowTheMachineTypeThenFillAndInvert) {
  // Letters decide before positions do. In the mill with C before B, C is axis 4 and B is axis 5,
  // and pair 4 still takes 5. The lathe with U and W puts Z (axis 2) on pair 1, X on pair 2, W
  // (axis 4) on pair 3 and U (axis 3) on pair 4. Inversion multiplies the sign the machine type
  // gives: a diameter lathe starts X at -1, so inverting it yields +1, while the same setting on a
  // radius lathe yields -1.
  const PairCase cases[] = {
      {"mill XYZA", MachineType::MillDrill, {"X", "Y", "Z", "A"}, {}, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}},
      {"mill four axes without A, B, C", MachineType::MillDrill, {"X", "Y", "Z", "W"}, {}, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}},
      {"mill C before B", MachineType::MillDrill, {"X", "Y", "Z", "C", "B"}, {}, {{{1, 1}, {2, 1}, {3, 1}, {5, 1}}}},
      {"radius lathe", MachineType::LatheR, {"X", "Z"}, {}, {{{2, 1}, {1, 1}, {0, 1}, {0, 1}}}},
      {"diameter lathe: X negative on Up", MachineType::LatheD, {"X", "Z"}, {}, {{{2, 1}, {1, -1}, {0, 1}, {0, 1}}}},
      {"diameter lathe, X inverted", MachineType::LatheD, {"X", "Z"}, {1}, {{{2, 1}, {1, 1}, {0, 1}, {0, 1}}}},
      {"radius lathe, X inverted", MachineType::LatheR, {"X", "Z"}, {1}, {{{2, 1}, {1, -1}, {0, 1}, {0, 1}}}},
      {"lathe with U and W", MachineType::LatheR, {"X", "Z", "U", "W"}, {}, {{{2, 1}, {1, 1}, {4, 1}, {3, 1}}}},
      {"custom", MachineType::NoType, {"Q", "R", "S", "T", "V"}, {3}, {{{1, 1}, {2, 1}, {3, -1}, {4, 1}}}},
      {"two axes", MachineType::MillDrill, {"X", "Y"}, {}, {{{1, 1}, {2, 1}, {0, 1}, {0, 1}}}},
      {"designators are case-sensitive", MachineType::MillDrill, {"x", "Y", "Z"}, {}, {{{1, 1}, {2, 1}, {3, 1}, {0, 1}}}},
      {"missing letters filled lowest first", MachineType::MillDrill, {"Q", "R", "Z"}, {}, {{{1, 1}, {2, 1}, {3, 1}, {0, 1}}}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyPairs pairs = AssignKeyPairs(WithAxes(c.type, c.letters, c.inverted));
    for (int p = 0; p < kKeyPairCount; ++p) {
      SCOPED_TRACE(p + 1);
      EXPECT_EQ(pairs[p].axis, c.expected[p].axis);
      // A pair without an axis has no direction, so its sign is left unchecked.
      if (pairs[p].axis != 0) {
        EXPECT_EQ(pairs[p].sign, c.expected[p].sign);
      }
    }
  }
}

TEST(JogKeyPairs, QMovesPairFourToTheNextFreeAxisAndStopsWhenThereIsNone) {
  // Pair 4 starts on A, axis 4, and each call changes the pairs in place, so the expectations
  // depend on the order of calls: 4, 5, 6, then 4 again. Axis 6 is inverted to show that the sign
  // is taken afresh from the new axis: it turns to -1 there and returns to +1 on axis 4.
  MachineConfig six = WithAxes(MachineType::MillDrill, {"X", "Y", "Z", "A", "B", "C"}, {6});
  KeyPairs pairs = AssignKeyPairs(six);
  NextFourthPairAxis(six, pairs);
  EXPECT_EQ(pairs[3], (KeyPair{5, 1}));
  NextFourthPairAxis(six, pairs);
  EXPECT_EQ(pairs[3], (KeyPair{6, -1}));
  NextFourthPairAxis(six, pairs);  // wraps past 1, 2 and 3, which are on the other pairs
  EXPECT_EQ(pairs[3], (KeyPair{4, 1}));

  MachineConfig three = WithAxes(MachineType::MillDrill, {"X", "Y", "Z"});
  pairs = AssignKeyPairs(three);
  NextFourthPairAxis(three, pairs);  // every axis on pairs 1 to 3: the search would never end
  EXPECT_EQ(pairs[3].axis, 0);
}

// The number counts the axes that share a letter and is not the axis number: the second X is axis
// 3 but reads X2. A letter used once stays bare.
TEST(JogKeyPairs, LabelsNumberSharedDesignators) {
  const MachineConfig config = WithAxes(MachineType::NoType, {"X", "Y", "X"});
  EXPECT_EQ(AxisLabel(config, 1), "X1");
  EXPECT_EQ(AxisLabel(config, 2), "Y");
  EXPECT_EQ(AxisLabel(config, 3), "X2");
}

TEST(HandWheel, DecodesQuadratureTransitions) {
  struct Case {
    bool a0, b0, a1, b1;
    int count;
  };
  // A valid step changes one of the two channels. Going round 10, 00, 01, 11 and back to 10 counts
  // -1 a step, and the opposite way counts +1. When both channels change at once, as in 00 to 11,
  // the direction cannot be told, so the count is 0, as it is for no change.
  const Case cases[] = {
      {1, 0, 0, 0, -1}, {0, 0, 0, 1, -1}, {0, 1, 1, 1, -1}, {1, 1, 1, 0, -1},
      {0, 0, 1, 0, +1}, {0, 1, 0, 0, +1}, {1, 1, 0, 1, +1}, {1, 0, 1, 1, +1},
      {0, 0, 0, 0, 0},  {1, 1, 1, 1, 0},  {0, 0, 1, 1, 0},  {0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a0 << c.b0 << "->" << c.a1 << c.b1);
    EXPECT_EQ(QuadratureStep(c.a0, c.b0, c.a1, c.b1), c.count);
  }
  // Each reading is compared with the one before it, so the wheel must be kept between calls. Here
  // 10 is remembered, 10 to 00 gives -1, and 00 back to 10 gives +1.
  HandWheel wheel;
  EXPECT_EQ(wheel.Read(true, false), 0);  // the first reading only remembers
  EXPECT_EQ(wheel.Read(false, false), -1);
  EXPECT_EQ(wheel.Read(true, false), +1);
}

TEST(JogIncrements, ConvertLinearAxesIntoNativeUnitsOnly) {
  // The fourth axis is the angular one, as JogMill makes only axes 1 to 3 linear. Indices count
  // from 1, and both lists are set to an element of 0.01, so any difference in the results comes
  // from the unit conversion alone.
  MachineConfig inch = JogMill(4);
  inch.Jog.Metric.AxisIndex.fill(2);  // 0.01 mm
  inch.Jog.Imperial.AxisIndex.fill(3);  // 0.01 in
  EXPECT_DOUBLE_EQ(JogIncrement(inch, 1, false), 0.01 / 25.4);
  EXPECT_DOUBLE_EQ(JogIncrement(inch, 4, false), 0.01);  // angular: degrees
  EXPECT_DOUBLE_EQ(JogIncrement(inch, 1, true), 0.01);
  // On a millimetre machine the conversion runs the other way: 0.01 in becomes 0.254 mm.
  MachineConfig mm = JogMill(3, false);
  mm.Jog.Imperial.AxisIndex.fill(3);
  EXPECT_DOUBLE_EQ(JogIncrement(mm, 2, true), 0.01 * 25.4);
  EXPECT_EQ(JogIncrementText(inch, 1, false), "0.01 mm.");
  EXPECT_EQ(JogIncrementText(inch, 1, true), "0.01 in.");
  EXPECT_EQ(JogIncrementText(inch, 4, true), "0.01\xF8");
}

TEST(JogIncrements, KAndJStopAtTheEnds) {
  MachineConfig config = JogMill();
  // The index array is addressed from 0 but the functions take axis numbers from 1, so entry 0
  // belongs to axis 1. The index itself runs from 1 to 10 and stays at either end instead of
  // wrapping.
  config.Jog.Imperial.AxisIndex[0] = 10;
  StepIncrementIndex(config, 1, true, +1);
  EXPECT_EQ(config.Jog.Imperial.AxisIndex[0], 10);
  config.Jog.Imperial.AxisIndex[0] = 1;
  StepIncrementIndex(config, 1, true, -1);
  EXPECT_EQ(config.Jog.Imperial.AxisIndex[0], 1);
  StepIncrementIndex(config, 1, true, +1);
  EXPECT_EQ(config.Jog.Imperial.AxisIndex[0], 2);
  EXPECT_EQ(config.Jog.Imperial.AxisIndex[1], 1);  // no synchronisation
}

TEST(JogIncrements, DigitsSynchroniseAsTheSettingsSay) {
  struct Case {
    bool sync_units, sync_axes;
    std::array<int, 3> imperial, metric;  // indices of axes 1..3 after digit 4 on axis 2 in inches
  };
  // Synchronising units copies the digit to the same axis in the other list, and synchronising
  // axes copies it to the other axes of the same list. Only with both set do all six indices
  // become 4.
  const Case cases[] = {
      {false, false, {1, 4, 1}, {1, 1, 1}},
      {true, false, {1, 4, 1}, {1, 4, 1}},
      {false, true, {4, 4, 4}, {1, 1, 1}},
      {true, true, {4, 4, 4}, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "units " << c.sync_units << " axes " << c.sync_axes);
    // A fresh configuration for each case puts the indices back to 1, so nothing selected in one
    // case can satisfy the next.
    MachineConfig config = JogMill();
    config.General.SyncUnitIndices = c.sync_units;
    config.General.SyncAxisIndices = c.sync_axes;
    SelectIncrement(config, 2, true, 4);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(config.Jog.Imperial.AxisIndex[i], c.imperial[i]);
      EXPECT_EQ(config.Jog.Metric.AxisIndex[i], c.metric[i]);
    }
  }
}

TEST(JogPanel, ShowsTheTextsOfEachForm) {
  JogPanelView view;
  view.active_axis = " [1] X";
  view.pair_labels = {"X", "Y", "Z", ""};
  std::vector<std::string> lines = JogPanelLines(view);
  // The rows below are read by fixed index, so a wrong count has to stop the test here before a
  // read goes past the end.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(JogWindow::kPanelRows));
  EXPECT_EQ(lines[0], "<ESC>          Exit Jog Mode");
  EXPECT_EQ(lines[4], "<L>            Toggle Limit On/Off         On");
  EXPECT_EQ(lines[5], "<P>            Toggle Probe On/Off         Off");
  EXPECT_EQ(lines[6], "<O>            Write current Position to POINTS.DAT");
  EXPECT_EQ(lines[10], "<TAB>          Toggle Continuous/Discrete  Continuous");
  EXPECT_EQ(lines[11], "<ALT>+<1-8>  Active Axis                    [1] X");
  EXPECT_EQ(lines[12], " for Enter Pos, GoTo, Home, Zero.");
  EXPECT_EQ(lines[13], "<ALT>+<key> fast jog");
  EXPECT_EQ(lines[15], "--------   Axis Commands   --------");
  EXPECT_EQ(lines[16], "Left/Right  jogs axis: X");
  EXPECT_EQ(lines[18], "PgUp/PgDn   jogs axis: Z");
  EXPECT_EQ(lines[19], "");  // no axis on pair 4: its line is left out

  // The positioning form has fewer command rows, so the axis rows move up: pair 4 goes from row 19
  // to row 10. Discrete mode adds each pair's increment after its label, and change_fourth adds
  // the Q hint to pair 4.
  view.positioning = true;
  view.continuous = false;
  view.rapid = false;
  view.increment_index = 3;
  view.pair_labels = {"Z", "X", "W", "U"};
  view.pair_increments = {"0.01 in.", "0.001 in.", "0.1 in.", "1 in."};
  view.change_fourth = true;
  lines = JogPanelLines(view);
  EXPECT_EQ(lines[0], "<S>,<C>      Set Offset / Cancel");
  EXPECT_EQ(lines[1], "<TAB>          Toggle Continuous/Discrete  Discrete");
  EXPECT_EQ(lines[3], "<N>          Normal/Rapid Speed            Normal");
  EXPECT_EQ(lines[4], "Alt+<U>      Toggle Jog Units");
  EXPECT_EQ(lines[5], "<1-0>,<J>,<K>Increment                     [3]");
  EXPECT_EQ(lines[8], "Up/Down     jogs axis: X 0.001 in.");
  EXPECT_EQ(lines[10], "<+>,<->     jogs axis: U 1 in. <Q>  change this axis");
}

TEST(JogPointFile, LinesInProgramUnitsAndTheStampFirst) {
  MachineConfig config = JogMill(4);
  ModalState modal = ModalState::Initial(config);
  MachineState state;
  // The array holds eight positions, but the line stops after the four configured axes.
  state.MachinePosition = {1, -0.5, 12.25, 90, 0, 0, 0, 0};
  EXPECT_EQ(JogPointLine(config, modal, state), "X  1.000000 Y -0.500000 Z 12.250000 A 90.000000 ");
  // Only the modal unit changes, not the machine's own: 12.25 in is written as 311.15 mm, while A
  // stays at 90 because degrees are not converted. Each number fills ten characters, so a long one
  // touches its letter.
  modal.WorkInImperialSystem = false;
  EXPECT_EQ(JogPointLine(config, modal, state), "X 25.400000 Y-12.700000 Z311.150000 A 90.000000 ");

  TempDir dir;
  ProblemText problem;
  const std::string file = dir.File("p.dat");
  ASSERT_EQ(AppendJogPoint(file, "03/12/2005:14:05:09.33", "X  1.000000 ", problem), ResultCode::Ok);
  // An empty stamp writes no comment line, and the second point lands after the first instead of
  // replacing the file.
  ASSERT_EQ(AppendJogPoint(file, "", "X  2.000000 ", problem), ResultCode::Ok);
  EXPECT_EQ(dir.Read("p.dat"), ";03/12/2005:14:05:09.33\r\nX  1.000000 \r\nX  2.000000 \r\n");
  // The directories in this path do not exist and are not created, so the append reports a problem
  // that names the whole path.
  const std::string unwritable = dir.File("no/such/dir/p.dat");
  EXPECT_EQ(AppendJogPoint(unwritable, "", "X", problem), ResultCode::Problem);
  EXPECT_EQ(problem.Text(), "Unable to access this file:|" + unwritable);
}

}  // namespace
}  // namespace moltrane::testing
