// The spindle and coolant M codes on the simulated machine and the virtual clock.
#include <gtest/gtest.h>

#include "m_fixture.h"

namespace moltrane {
namespace {

using testing::MRig;
using Change = testing::OutputHistory::Change;

// The size check must come first, since the loop indexes both lists by the length of the first. A
// failed ASSERT leaves only this helper, and the calling test goes on. Times may differ by half a
// millisecond.
void ExpectChanges(const std::vector<Change>& actual, const std::vector<Change>& expected,
                   const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].active, expected[i].active) << what << " change " << i;
    EXPECT_NEAR(actual[i].ms, expected[i].ms, 0.5) << what << " change " << i;
  }
}

struct SpindleTest : ::testing::Test {
  MRig rig;
  // Start stamps the virtual clock here just before the code under test, so expected times read as
  // offsets from it.
  double t0 = 0;
  void Start() { t0 = rig.MsNow(); }
};

// The direction line switches at once and the power line follows after the 100 ms relay settle
// time, so the direction is settled before the spindle gets power.
TEST_F(SpindleTest, M3SetsTheDirectionThenPowersAfterTheRelaySettles) {
  Start();
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  ExpectChanges(rig.history.Of(io::kSpindleFwd), {{t0, true}}, "forward");
  ExpectChanges(rig.history.Of(io::kSpindleOn), {{t0 + 100, true}}, "power");
  EXPECT_TRUE(rig.modal.spindle_on);
  EXPECT_TRUE(rig.modal.spindle_clockwise);
  EXPECT_TRUE(rig.Notices().empty());
  EXPECT_GE(rig.op.StatusRefreshes(), 1);
}

// Repeating the direction costs one relay settle time of 100 ms, but no coasting and no notice.
// Power is already on, so the history gains no second change.
TEST_F(SpindleTest, M3WhileTurningClockwiseSetsTheLinesAgainWithoutCoasting) {
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  Start();
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  EXPECT_NEAR(rig.MsNow() - t0, 100, 0.5);
  EXPECT_TRUE(rig.Notices().empty());
  EXPECT_EQ(rig.history.Of(io::kSpindleOn).size(), 1u);  // never off
}

TEST_F(SpindleTest, M4WhileTurningClockwiseCoastsFirst) {
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  Start();
  ASSERT_EQ(rig.Run("M4"), ResultCode::Ok);
  // M3 returned as it switched power on, so its change also carries t0. M4 cuts power at t0,
  // coasts 3000 ms, changes direction at t0 + 3000 and restores power 100 ms later, at t0 + 3100.
  ExpectChanges(rig.history.Of(io::kSpindleOn),
                {{t0, true}, {t0, false}, {t0 + 3000 + 100, true}}, "power");
  EXPECT_NEAR(rig.history.Of(io::kSpindleFwd).back().ms, t0 + 3000, 0.5);
  EXPECT_FALSE(rig.history.Of(io::kSpindleFwd).back().active);
  const auto notices = rig.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, " M04 - Spindle ON CCW ");
  EXPECT_EQ(notices[0].text, "Spindle already on - Coasting");
  EXPECT_EQ(rig.op.RecordsOf(ScriptedOperator::Kind::CloseNotice).size(), 1u);
  EXPECT_FALSE(rig.modal.spindle_clockwise);

  rig.op.ClearRecords();
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  ASSERT_EQ(rig.Notices().size(), 1u);
  EXPECT_EQ(rig.Notices()[0].title, " M03 - Spindle ON CW ");
}

// The modal fields must still follow the codes, so that later blocks see the right spindle state,
// while outputs, operator and clock stay untouched.
TEST_F(SpindleTest, DryVerifyChangesOnlyTheSpindleFields) {
  rig.run.mode = RunMode::DryVerify;
  Start();
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  ASSERT_EQ(rig.Run("M4"), ResultCode::Ok);
  EXPECT_TRUE(rig.modal.spindle_on);
  EXPECT_FALSE(rig.modal.spindle_clockwise);
  EXPECT_TRUE(rig.op.Records().empty());
  EXPECT_TRUE(rig.history.Of(io::kSpindleOn).empty());
  EXPECT_NEAR(rig.MsNow() - t0, 0, 0.1);
  ASSERT_EQ(rig.Run("M13"), ResultCode::Ok);  // returns at once, nothing changes
  EXPECT_FALSE(rig.modal.coolant_a);
}

TEST_F(SpindleTest, M5StopsAndZeroesTheSpeed) {
  rig.modal.spindle_speed = 1200;
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  ASSERT_EQ(rig.Run("M5"), ResultCode::Ok);
  EXPECT_FALSE(rig.Active(io::kSpindleOn));
  EXPECT_FALSE(rig.modal.spindle_on);
  EXPECT_EQ(rig.modal.spindle_speed, 0);
  // M5 cleared the programmed speed for good: another M3 switches the spindle on but does not
  // bring the 1200 back.
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  EXPECT_EQ(rig.modal.spindle_speed, 0);
}

TEST_F(SpindleTest, M13AndM14AddCoolantA) {
  ASSERT_EQ(rig.Run("M14"), ResultCode::Ok);
  EXPECT_TRUE(rig.Active(io::kSpindleOn));
  // M14 turns the spindle the way M4 does, with the forward line inactive.
  EXPECT_FALSE(rig.Active(io::kSpindleFwd));
  EXPECT_TRUE(rig.Active(io::kCoolantA));
  EXPECT_TRUE(rig.modal.coolant_a);
}

TEST_F(SpindleTest, CoolantLinesFollowM7M8M9) {
  ASSERT_EQ(rig.Run("M7 M8"), ResultCode::Ok);
  EXPECT_TRUE(rig.Active(io::kCoolantA));
  EXPECT_TRUE(rig.Active(io::kCoolantB));
  EXPECT_TRUE(rig.modal.coolant_a && rig.modal.coolant_b);
  ASSERT_EQ(rig.Run("M9"), ResultCode::Ok);
  EXPECT_FALSE(rig.Active(io::kCoolantA));
  EXPECT_FALSE(rig.Active(io::kCoolantB));
  EXPECT_FALSE(rig.modal.coolant_a || rig.modal.coolant_b);
  rig.run.mode = RunMode::DryVerify;
  // M9 has cleared the flag, so it can only come from this dry M7. Unlike M13 in a dry run, M7
  // does record the coolant, though its line stays off.
  ASSERT_EQ(rig.Run("M7"), ResultCode::Ok);
  EXPECT_TRUE(rig.modal.coolant_a);
  EXPECT_FALSE(rig.Active(io::kCoolantA));
}

// With the speed controller attached, M03 and M05 switch its enable, and M05 brings it to 0.
struct SpindleWithControllerTest : SpindleTest {
  IniFile ini{rig.reporter};
  ProblemText speed_problem;
  // Refers into the rig of the base class, which is built before this member.
  SpindleSpeedUnit& unit = rig.speed_unit;
  SpindleWithControllerTest() {
    unit.Attach(rig.config, rig.ports, ini);
    // The simulator below is wired with the same four numbers; if they differed, it would not see
    // what the controller switches.
    unit.controller.settings = {3, 4, 5, 6, true};
    rig.speed_sim.Wire(3, 4, 5, 6);
    rig.Init();
    // The two points give 5 units of speed per position step, (1500 - 500) / (300 - 100). A speed
    // of 1200 therefore lies at 100 + 700 / 5 = 240, the position the test expects.
    unit.map.AddPoint(100, 500.0);
    unit.map.AddPoint(300, 1500.0);
  }
};

// The speed is applied before M3, so the controller already stands at 240 when it is enabled. M5
// disables it and returns it to 0, and the next M3 leaves it there because the programmed speed is
// 0 as well.
TEST_F(SpindleWithControllerTest, M3RunsTheControllerAndM5ResetsIt) {
  rig.modal.spindle_speed = 1200;
  ASSERT_EQ(unit.ApplySpindleSpeed(speed_problem), ResultCode::Ok);
  EXPECT_EQ(rig.speed_sim.Position(), 240);
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  EXPECT_TRUE(rig.speed_sim.Enabled());
  ASSERT_EQ(rig.Run("M5"), ResultCode::Ok);
  EXPECT_FALSE(rig.speed_sim.Enabled());
  EXPECT_EQ(rig.speed_sim.Position(), 0);
  ASSERT_EQ(rig.Run("M3"), ResultCode::Ok);
  EXPECT_EQ(rig.speed_sim.Position(), 0);  // runs at the speed the display shows: 0
}

}  // namespace
}  // namespace moltrane
