/*
 * Turns waiting keys and a held Esc into pause or feed override requests, and stops and restarts
 * the spindle around a pause. StopSpindleForPause runs first, since AskAfterPause needs its return
 * value to know whether to restart; in between, the modal state says the spindle is off.
 */
#include "motion/motion_pause.h"

#include <algorithm>

namespace moltrane {

ServiceKey ClassifyServiceKey(KeyCode key) {
  ServiceKey result;
  if (key == keys::kEsc) {
    result.pause = true;
    return result;
  }
  switch (KeyChar(key)) {
    case '.': result.override_step = 0.1; break;
    case '>': result.override_step = 0.01; break;
    case ',': result.override_step = -0.1; break;
    case '<': result.override_step = -0.01; break;
    default: break;
  }
  return result;
}

double SteppedFeedOverride(double current, double step) {
  // From 0.15, a step of -0.1 gives 0.05, which is raised to 0.1.
  return std::clamp(current + step, 0.1, 10.0);
}

ServiceKey PollServiceKeys(MotionContext& ctx) {
  ServiceKey result;
  if (ctx.op.KeyWaiting()) {
    if (auto key = ctx.op.ReadKey()) result = ClassifyServiceKey(*key);
  }
  if (HeldKeys* keys = ctx.hooks.jog_keys; keys != nullptr && keys->IsInstalled()) {
    keys->Poll();
    if (keys->Down(scan::kEsc)) result.pause = true;
  }
  return result;
}

bool StopSpindleForPause(MotionContext& ctx) {
  const bool was_running = ctx.modal.spindle_on;
  ctx.spindle.Off();
  ctx.modal.spindle_on = false;
  return was_running;
}

PauseChoice AskAfterPause(MotionContext& ctx, bool spindle_was_running) {
  PauseChoice choice = ctx.control.EmergencyStop();
  // A shutdown request overrides a Continue answer, so the spindle stays off.
  if (ctx.shutdown.Requested()) choice = PauseChoice::Abort;
  if (choice == PauseChoice::Abort) {
    ctx.problem.Set("User aborted motion");
    return choice;
  }
  if (spindle_was_running) {
    ctx.modal.spindle_on = true;
    ctx.spindle.On(ctx.modal.spindle_clockwise);
  }
  return choice;
}

}  // namespace moltrane
