/*
 * Moves a virtual clock past scripted key events and checks which keys count as down. Events take
 * effect only while the keys are installed, and through the scan code map given to Install.
 */
#include "support/scripted_held_keys.h"

#include <gtest/gtest.h>

namespace moltrane {
namespace {

// The test double the jog tests drive: keys at times of the virtual clock.
TEST(ScriptedHeldKeys, KeysFollowTheClockWhileInstalled) {
  VirtualTickSource clock;
  ScriptedHeldKeys keys(clock);
  keys.Hold(scan::kUp, 0.1, 0.2);  // before Install: lost
  keys.Hold(scan::kRight, 0.3, 0.8);
  auto at = [&](double s) {
    // Turns an absolute time into a step from the current count, so calls must come in time order.
    clock.Advance(ScriptedHeldKeys::TicksAt(s) - clock.Peek());
    keys.Poll();
  };
  at(0.15);
  EXPECT_FALSE(keys.Down(scan::kUp));
  ASSERT_TRUE(keys.Install(IdentityScanCodeMap()));
  at(0.19);
  EXPECT_FALSE(keys.Down(scan::kUp)) << "pressed before Install";
  keys.Wait(1000);
  EXPECT_EQ(clock.Peek(), ScriptedHeldKeys::TicksAt(0.2)) << "a wait ends at the next key event";
  keys.Poll();
  keys.Wait(1000);
  EXPECT_EQ(clock.Peek(), ScriptedHeldKeys::TicksAt(0.3));
  keys.Poll();
  EXPECT_TRUE(keys.Down(scan::kRight));
  keys.Remove();
  EXPECT_FALSE(keys.Down(scan::kRight));
  ScanCodeMap map = IdentityScanCodeMap();
  map[scan::kRight] = scan::kLeft;
  ASSERT_TRUE(keys.Install(map));
  at(0.5);
  // Installing again does not bring back the press at 0.3.
  EXPECT_FALSE(keys.Down(scan::kLeft)) << "pressed while removed";
  keys.PressAt(ScriptedHeldKeys::TicksAt(0.6), scan::kRight);
  at(0.6);
  EXPECT_TRUE(keys.Down(scan::kLeft));
  EXPECT_FALSE(keys.Down(scan::kRight));
  // The release at the end of the earlier Hold also ends the press added at 0.6.
  at(0.8);
  EXPECT_FALSE(keys.Down(scan::kLeft));
}

}  // namespace
}  // namespace moltrane
