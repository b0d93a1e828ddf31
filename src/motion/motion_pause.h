#pragma once
// The pause of a running move (the emergency stop or Esc), and the feed override keys that the
// loops read on their service polls. Neither runs per step.
#include "motion/motion_context.h"
#include "platform/keys.h"

namespace moltrane {

// What a key read on a service poll asks for.
struct ServiceKey {
  bool pause = false;
  double override_step = 0;  // +0.1, +0.01, -0.1, -0.01 or 0
};
ServiceKey ClassifyServiceKey(KeyCode key);

// The feed override after a key's step, kept within 0.1 to 10.
double SteppedFeedOverride(double current, double step);

// Reads one waiting key, and Esc held in the jog key table.
ServiceKey PollServiceKeys(MotionContext& ctx);

// Switches the spindle off and says whether it ran. The caller then records the position.
bool StopSpindleForPause(MotionContext& ctx);

// The run control's emergency-stop question, after the position has been recorded.
// On Continue the spindle is switched on again in its direction when it ran. On Abort the
// problem text is "User aborted motion".
PauseChoice AskAfterPause(MotionContext& ctx, bool spindle_was_running);

}  // namespace moltrane
