/*
 * Holds a run while the start-inhibit or block-hold input is active. If the line's setting asks
 * for a prompt, a notice stays up while a loop polls the line, the shut-down request and the
 * keyboard. Release of the line or Space lets the run go on; Esc or a shut-down aborts it and sets
 * the problem text.
 */
#include "run/input_prompts.h"

namespace moltrane {

namespace {

constexpr std::uint8_t kSpace = ' ';
constexpr std::uint8_t kEscape = 27;

// Drops everything above the low byte, so key codes 0x0020 and 0x0120 both compare equal to Space.
std::uint8_t Ascii(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

}  // namespace

PromptOutcome CheckEnabledHeldInput(HeldInput which, PromptParts& parts) {
  const bool start = which == HeldInput::StartInhibit;
  const int line = start ? io::kStartInhibit : io::kBlockHold;
  parts.motion.ReadInputs();
  if (!parts.motion.LineActive(line)) return PromptOutcome::Go;
  // With the setting off there is no notice and no wait, and the problem text is left untouched.
  if (!(start ? parts.config.General.StartInhibit : parts.config.General.BlockInhibit))
    return PromptOutcome::Refused;

  parts.op.ShowNotice({" Active I/O Line ",
                       start ? "Start Inhibit Line is ~ACTIVE~,|Set line ~INACTIVE~ to continue|or Press "
                               "~<ESC>~ to abort CNC program|or Press ~SPACE~ to start CNC Program"
                             : "Block Inhibit Line is ~ACTIVE~,|Set line ~INACTIVE~ to continue|or Press "
                               "~<ESC>~ to abort CNC program|or Press ~SPACE~ to execute block"});
  PromptOutcome outcome = PromptOutcome::Go;
  for (;;) {
    parts.motion.ReadInputs();
    // Tested before the shut-down request, so a line released in the same pass gives Go.
    if (!parts.motion.LineActive(line)) break;
    if (parts.shutdown.Requested()) {
      outcome = PromptOutcome::Aborted;
      break;
    }
    // ReadKey is called only with a key waiting; otherwise the pass ends here and the line and the
    // shut-down request are looked at again.
    if (!parts.op.KeyWaiting()) {
      parts.motion.PollPause();  // once a millisecond, sleeping between polls
      continue;
    }
    const auto key = parts.op.ReadKey();
    if (!key) continue;
    if (Ascii(*key) == kSpace) break;
    if (Ascii(*key) == kEscape) {
      outcome = PromptOutcome::Aborted;
      break;
    }
  }
  parts.op.CloseNotice();
  if (outcome == PromptOutcome::Aborted) {
    parts.problem.Set(start ? "User abort - Start Inhibit." : "User abort - Block Inhibit.");
    return outcome;
  }
  // One further waiting key is dropped after a block-hold wait. (An extended key is one key
  // code here, where the PC's keyboard buffer gave it as two reads.)
  if (!start && parts.op.KeyWaiting()) parts.op.ReadKey();
  return outcome;
}

}  // namespace moltrane
