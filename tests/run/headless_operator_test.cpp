// The headless operator's Esc for a wait nobody answers, and its patience with a countdown.
#include "run/headless_operator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "headless_rig.h"
#include "platform/keys.h"

namespace moltrane {
namespace {

// Rounded up, so that whole seconds add up to at least their sum.
std::uint64_t Ticks(double seconds) {
  return static_cast<std::uint64_t>(std::ceil(seconds * kTicksPerSecond));
}

struct OperatorRig {
  OperatorRig() { op.SetClock(&clock); }
  testing::Capture log;
  VirtualTickSource clock;
  HeadlessOperator op{log.file};
};

TEST(HeadlessOperator, AnUnchangedNoticeIsEscapedAfterItsTimeAndACountdownNever) {
  struct Case {
    const char* name;
    bool counting_down;
    bool escaped;
  };
  for (const Case c : {Case{"a handshake", false, true}, Case{"a dwell", true, false}}) {
    OperatorRig rig;
    rig.op.ShowNotice({" Wait ", "500 seconds"});
    for (int s = 1; s <= 499; ++s) {
      rig.clock.Advance(Ticks(1));
      if (c.counting_down) rig.op.ShowNotice({" Wait ", std::to_string(500 - s) + " seconds"});
      if (rig.op.KeyWaiting()) {
        EXPECT_TRUE(c.escaped) << c.name;
        EXPECT_EQ(s, 300) << c.name;
        EXPECT_EQ(rig.op.ReadKey(), keys::kEsc);
        break;
      }
    }
    const std::string log = rig.log.Text();
    // A countdown is logged once, however often it is rewritten.
    EXPECT_EQ(log.find("Notice: Wait 500 seconds\n"), 0u) << c.name << log;
    EXPECT_EQ(log.find("Notice:", 1), std::string::npos) << c.name << log;
    EXPECT_EQ(log.find("Key: Esc") != std::string::npos, c.escaped) << c.name << log;
  }
}

}  // namespace
}  // namespace moltrane
