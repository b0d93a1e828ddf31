#include "platform/realtime.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

TEST(RealTimeScheduling, TheThrottlingRemarkNamesThePause) {
  EXPECT_EQ(ThrottlingWarning(950000, 1000000),
            "  The kernel pauses real-time tasks for 50 ms in every 1000 ms: set "
            "kernel.sched_rt_runtime_us to -1 for steady steps.");
  EXPECT_EQ(ThrottlingWarning(-1, 1000000), "");
  EXPECT_EQ(ThrottlingWarning(1000000, 1000000), "");
}

}  // namespace
}  // namespace moltrane
