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
  return std::clamp(current + step, 0.1, 10.0);
}

ServiceKey PollServiceKeys(MotionContext& ctx) {
  ServiceKey result;
  if (ctx.op.KeyWaiting()) {
    if (auto key = ctx.op.ReadKey()) result = ClassifyServiceKey(*key);
  }
  if (ctx.hooks.jog_esc_held && ctx.hooks.jog_esc_held()) result.pause = true;
  return result;
}

bool StopSpindleForPause(MotionContext& ctx) {
  const bool was_running = ctx.modal.spindle_on;
  if (ctx.hooks.spindle_off) ctx.hooks.spindle_off();
  ctx.modal.spindle_on = false;
  return was_running;
}

PauseChoice AskAfterPause(MotionContext& ctx, bool spindle_was_running) {
  PauseChoice choice = PauseChoice::Abort;
  if (ctx.hooks.disk_pause_question) {
    choice = ctx.hooks.disk_pause_question();
  } else {
    const QuestionBox box{" Confirm Motion Abort ",
                          "Emergency Stop Detected!|     Abort motion?",
                          {"~J~og", "~A~bort", "~C~ontinue"},
                          {},
                          true,
                          1};
    for (;;) {
      const int answer = ctx.op.Ask(box);
      if (answer == 0 && !ctx.shutdown.Requested()) {
        ctx.op.Jog();
        continue;
      }
      choice = answer == 2 && !ctx.shutdown.Requested() ? PauseChoice::Continue : PauseChoice::Abort;
      break;
    }
  }
  if (choice == PauseChoice::Abort) {
    ctx.problem.Set("User aborted motion");
    return choice;
  }
  if (spindle_was_running) {
    ctx.modal.spindle_on = true;
    if (ctx.hooks.spindle_on) ctx.hooks.spindle_on(ctx.modal.spindle_clockwise);
  }
  return choice;
}

}  // namespace moltrane
