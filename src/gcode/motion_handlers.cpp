// G0, G1, G2, G3 and G4: straight moves, arcs and the dwell.
#include <cmath>
#include <cstdio>

#include "gcode/block_words.h"
#include "gcode/g_handlers.h"

namespace moltrane {

namespace {

// The limit itself is excluded: a dwell of 2000 ms shows no countdown, one of 2001 ms does.
constexpr std::int32_t kCountdownAbove_ms = 2000;

// Gathers the block's words into an ArcRequest and leaves the geometry to MoveArc. The direction
// is -1 for clockwise and +1 for counter-clockwise. A missing feed ends it before any word is
// read.
ResultCode Arc(ExecutorParts& parts, int direction) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  ArcRequest request;
  request.direction = direction;
  request.plane = parts.modal.plane;
  request.incremental = parts.modal.incremental;
  request.ijk_mode = parts.config.Dialect.ArcIJKMode;
  const PlaneLetters letters = LettersOf(parts.modal.plane);
  const Block& block = parts.block;
  // A missing word stays empty instead of becoming 0, so MoveArc can tell "not given" from "given
  // as zero".
  auto word = [&](char letter) -> std::optional<double> {
    if (!HasWord(block, letter)) return std::nullopt;
    return ToNativeUnits(WordReal(block, letter), parts.modal, parts.config);
  };
  // An absolute X on a diameter lathe is a diameter, as in the straight moves; the centre words
  // and R stay radius values.
  const bool diameter_x =
      !request.incremental && parts.config.General.machine_type == MachineType::LatheD;
  // Halves after the unit conversion: on a diameter lathe in absolute mode a converted X of 40 is
  // passed on as 20. Other axes and incremental X pass unchanged.
  auto axis_word = [&](char letter) -> std::optional<double> {
    std::optional<double> value = word(letter);
    if (value && diameter_x && letter == 'X') *value /= 2;
    return value;
  };
  ArcWords& w = request.words;
  w.first = axis_word(letters.first);
  w.second = axis_word(letters.second);
  w.third = axis_word(letters.third);
  w.centre_first = word(letters.centre_first);
  w.centre_second = word(letters.centre_second);
  // Looks at all three letters, so it is also true for a centre word that does not belong to the
  // current plane.
  w.any_centre_word = HasWord(block, 'I') || HasWord(block, 'J') || HasWord(block, 'K');
  w.radius = word('R');
  return parts.motion.MoveArc(request);
}

}  // namespace

// Runs the move in per-minute mode, whatever feed mode is active. The result is held in r so that
// the old mode is put back after a failed move too.
ResultCode RapidMove(ExecutorParts& parts) {
  const FeedMode mode = parts.modal.feed_mode;
  parts.modal.feed_mode = FeedMode::PerMinute;
  AxisReals target = parts.state.ProgramPosition;
  AxisTargets(parts, target);
  const ResultCode r = parts.motion.MoveTo(target, move_flags::kRapid);
  parts.modal.feed_mode = mode;
  return r;
}

ResultCode FeedMove(ExecutorParts& parts) {
  if (ResultCode r = FeedOrFail(parts); r != ResultCode::Ok) return r;
  // Starting from the present position keeps an axis in place when AxisTargets does not change it.
  AxisReals target = parts.state.ProgramPosition;
  AxisTargets(parts, target);
  return parts.motion.MoveTo(target, 0);
}

ResultCode ArcClockwise(ExecutorParts& parts) { return Arc(parts, -1); }
ResultCode ArcCounterClockwise(ExecutorParts& parts) { return Arc(parts, +1); }

ResultCode Dwell(ExecutorParts& parts) {
  const char letter = DialectLetter(parts.config.Dialect.G04Letter, '\0');
  // One second applies when the dialect has no dwell letter or the block lacks that word.
  std::int32_t ms = 1000;
  if (letter != '\0' && HasWord(parts.block, letter))
    ms = DwellMs(parts.block, letter, parts.config.Dialect.G04InMS);
  if (parts.run.DryVerify()) {
    parts.run.estimated_run_time_s += ms / 1000.0;
    return ResultCode::Ok;
  }
  const bool countdown = ms > kCountdownAbove_ms;
  const double seconds = ms / 1000.0;
  const double start = parts.motion.ReadSeconds();
  std::string shown;
  for (;;) {
    const double passed = parts.motion.ReadSeconds() - start;
    if (passed >= seconds || parts.shutdown.Requested()) break;
    if (countdown) {
      char remaining[32];
      std::snprintf(remaining, sizeof remaining, "%8.3f", seconds - passed);
      // Compares the formatted text, not the time, so polls within the same millisecond do not
      // redraw the notice. The empty start value makes the first pass draw it.
      if (shown != remaining) {  // rewritten whenever the shown figure changes
        shown = remaining;
        parts.op.ShowNotice({" G04 Delay ", shown + " seconds remaining.| Press ~any key~ to skip through "});
      }
    }
    // A key also ends a short dwell that shows no notice. Reading it takes it out of the queue, so
    // it does not skip a later wait as well.
    if (parts.op.KeyWaiting()) {
      parts.op.ReadKey();
      break;
    }
    parts.motion.PollPauseUntil(start + seconds);
  }
  if (countdown) parts.op.CloseNotice();
  return ResultCode::Ok;
}

}  // namespace moltrane
