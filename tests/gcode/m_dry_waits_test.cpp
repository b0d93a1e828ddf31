// The waits of the M codes in dry verification: nothing is switched or waited for, but the run-time
// estimate grows by what the same blocks wait on the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "m_fixture.h"
#include "motion/dry_estimate.h"

namespace moltrane {
namespace {

using testing::MRig;

struct WaitCase {
  const char* name;
  std::vector<std::string> blocks;
};

TEST(MDryWaits, TheEstimateGrowsByWhatTheMachineWaits) {
  const WaitCase cases[] = {
      {"relay settle", {"M3"}},
      {"coasting, then the relay", {"M3", "M4"}},
      {"the same direction again", {"M4", "M4"}},
      {"spindle with coolant", {"M13"}},
      {"turret pulse", {"M6 T3"}},
      {"collet open and close", {"M21", "M22"}},
  };
  for (const WaitCase& c : cases) {
    MRig real;
    const double t0 = real.MsNow();
    for (const std::string& block : c.blocks) ASSERT_EQ(real.Run(block), ResultCode::Ok) << c.name;
    const double waited_s = (real.MsNow() - t0) / 1000;

    MRig dry;
    dry.run.mode = RunMode::DryVerify;
    for (const std::string& block : c.blocks) ASSERT_EQ(dry.Run(block), ResultCode::Ok) << c.name;
    EXPECT_GT(waited_s, 0.09) << c.name;
    EXPECT_NEAR(dry.run.estimated_run_time_s, waited_s, 0.001) << c.name;
    EXPECT_TRUE(dry.history.Of(io::kSpindleOn).empty()) << c.name;
  }
}

TEST(MDryWaits, WaitsTheEstimateCanOnlyPartlyKnow) {
  MRig rig;
  rig.run.mode = RunMode::DryVerify;
  // A clamp: its two relay settles; when its sensor answers is the clamp's own affair.
  ASSERT_EQ(rig.Run("M10 Q5"), ResultCode::Ok);
  EXPECT_NEAR(rig.run.estimated_run_time_s, 0.2, 1e-12);
  // No turret line: the operator changes the tool, for a time nobody can estimate.
  rig.Disable(io::kTurretIndex);
  rig.run.estimated_run_time_s = 0;
  ASSERT_EQ(rig.Run("M6 T2"), ResultCode::Ok);
  EXPECT_EQ(rig.run.estimated_run_time_s, 0);
  // A refused tool stops the run there: nothing to add.
  MRig turret;
  turret.run.mode = RunMode::DryVerify;
  EXPECT_EQ(turret.Run("M6 T70"), ResultCode::Problem);
  EXPECT_EQ(turret.run.estimated_run_time_s, 0);
  // The spindle speed check measures the spindle as a synchronised move does.
  turret.modal.spindle_speed = 600;
  testing::EnableLine(turret.config, io::kSpindleIndex, 11);
  turret.Init();
  ASSERT_EQ(turret.Run("M50"), ResultCode::Ok);
  EXPECT_NEAR(turret.run.estimated_run_time_s, SpindleMeasureSeconds(600), 0.0005);
}

}  // namespace
}  // namespace moltrane
