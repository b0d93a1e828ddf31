/*
 * Turns successive readings of two inputs into counts by looking up each state's successor in a
 * ring; Read keeps the last reading for the next call.
 */
#include "ui/hand_wheel.h"

namespace moltrane {

namespace {
int State(bool a, bool b) { return (a ? 2 : 0) | (b ? 1 : 0); }
}  // namespace

int QuadratureStep(bool a_before, bool b_before, bool a_now, bool b_now) {
  const int before = State(a_before, b_before), now = State(a_now, b_now);
  // The order of states the wheel passes through counting down: 10, 00, 01, 11, 10, ...
  constexpr int kDown[4] = {/*00->*/ 0b01, /*01->*/ 0b11, /*10->*/ 0b00, /*11->*/ 0b10};
  if (now == kDown[before]) return -1;
  // The ring read backwards: 00 to 10 counts +1, since kDown[10] is 00.
  if (before == kDown[now]) return +1;
  return 0;
}

int HandWheel::Read(bool a, bool b) {
  int count = 0;
  if (seen_) count = QuadratureStep(a_, b_, a, b);
  seen_ = true;
  a_ = a;
  b_ = b;
  return count;
}

}  // namespace moltrane
