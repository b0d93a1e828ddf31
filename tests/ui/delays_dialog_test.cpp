// The Delays window: the turret and collet times held to the 0..120000 ms the configuration
// load accepts, refused with the load's own text while the window stays open, and OK storing
// all six delays.
#include "ui/delays_dialog.h"

#include <gtest/gtest.h>

#include "config_dialog_rig.h"

namespace moltrane {
namespace {

using testing::DialogRig;
using testing::Repeat;
using testing::Script;

TEST(DelaysDialog, TurretAndColletTimesStayWithinWhatTheLoadAccepts) {
  struct Case {
    const char* name;
    int field;  // 0 relay, 1 spindle, 2 turret, 3 collet open, 4 collet close
    const char* typed;
    std::int32_t GeneralConfig::*stored;
    std::int32_t expected;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"turret 120001", 2, "120001", &GeneralConfig::TurretIndexTime_ms, 2000,
       {" Problem  / Bad value for TurretIndexTime(ms)"}},
      {"turret 120000", 2, "120000", &GeneralConfig::TurretIndexTime_ms, 120000, {}},
      {"collet open 999999", 3, "999999", &GeneralConfig::ColletOpenTime_ms, 2000,
       {" Problem  / Bad value for ColletOpenTime(ms)"}},
      {"collet close -1", 4, "-1", &GeneralConfig::ColletCloseTime_ms, 2000,
       {" Problem  / Bad value for ColletCloseTime(ms)"}},
      {"collet close 0", 4, "0", &GeneralConfig::ColletCloseTime_ms, 0, {}},
      {"relay debounce has no range", 0, "250000", &GeneralConfig::RelaySettleTime_ms, 250000, {}},
      {"spindle energize", 1, "4500", &GeneralConfig::SpindleTime_ms, 4500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRig rig;
    // Enter presses OK; a refused OK leaves the window open for the Esc that follows.
    rig.ui.Keys(Script(Repeat(keys::kTab, c.field), Repeat(keys::kBackspace, 9), c.typed, keys::kEnter));
    if (!c.boxes.empty()) rig.ui.Keys({keys::kEsc});
    rig.Run(DelaysDialog(rig.parts));
    EXPECT_EQ(rig.machine.config.General.*c.stored, c.expected);
    EXPECT_EQ(rig.Boxes(), c.boxes);
  }
}

TEST(DelaysDialog, OkStoresTheClampDelayAndEscKeepsEverything) {
  DialogRig rig;
  rig.ui.Keys(Script(Repeat(keys::kTab, 5), Repeat(keys::kBackspace, 9), "9000.5", keys::kEnter));
  rig.Run(DelaysDialog(rig.parts));
  EXPECT_DOUBLE_EQ(rig.machine.config.General.ClampDelay, 9000.5);

  rig.ui.Keys(Script(Repeat(keys::kBackspace, 9), "77", keys::kEsc));
  rig.Run(DelaysDialog(rig.parts));
  EXPECT_EQ(rig.machine.config.General.RelaySettleTime_ms, 100);
}

}  // namespace
}  // namespace moltrane
