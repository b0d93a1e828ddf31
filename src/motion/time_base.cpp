#include "motion/time_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace moltrane {

namespace {
// Waits with more than this left sleep; the last stretch is spun for precision. Shorter waits
// (step pulse widths) are spun on a virtual clock too: they end on the reading a spin ends on,
// with the readings in between skipped where the clock allows it.
constexpr double kSleepAboveTicks = 3.0e-3 * TicksPerSecond;
constexpr double kSpinMarginTicks = 1.0e-3 * TicksPerSecond;
// A sleep never outlasts this, so a shut-down request is seen within it.
constexpr double kLongestSleepTicks = 20.0e-3 * TicksPerSecond;
constexpr std::uint64_t kPollTicks = 1193;  // 1 ms
}  // namespace

void TimeBase::StartTimeBase() {
  count_ = 0;
  TimeNow = 0;
  ServiceDue = false;
  short_counter_ = source_->CounterBits() < 64;
  origin_ = short_counter_ ? 0 : source_->Read();
  // A 16-bit counter is extended by seeing every wrap: its readings are all taken.
  may_skip_ = source_->CounterBits() == 64 && !source_->RealTime();
}

// The counter shows only its low 16 bits: a reading below the last one is a wrap.
void TimeBase::ExtendShortCount(std::uint64_t raw) {
  const std::uint64_t v = raw & 0xFFFF;
  if (v < (count_ & 0xFFFF)) {
    count_ += 0x10000;
    ServiceDue = true;
  }
  count_ = (count_ & ~std::uint64_t{0xFFFF}) | v;
  TimeNow = static_cast<double>(count_);
}

std::uint64_t TimeBase::VirtualSleepTicks(double left) const {
  // Below 64 bits the reader counts wraps, so no sleep may cover one.
  constexpr double kLongestCounterSleepTicks = 0x8000;
  if (left <= 1) return 0;
  double ticks = std::ceil(left) - 1;
  if (source_->CounterBits() < 64) ticks = std::min(ticks, kLongestCounterSleepTicks);
  return static_cast<std::uint64_t>(ticks);
}

void TimeBase::WaitUntil(double target) {
  while (target > TimeNow) {
    if (ShutdownRequested()) return;
    const double left = target - TimeNow;
    if (left > kSleepAboveTicks) {
      if (source_->RealTime()) {
        source_->Sleep(static_cast<std::uint64_t>(std::min(left - kSpinMarginTicks,
                                                           kLongestSleepTicks)));
      } else {
        // Only the count follows this clock: jump to the end (or to a scheduled event).
        source_->Sleep(VirtualSleepTicks(left));
      }
    } else if (may_skip_) {
      // Nothing but the count changes while a wait spins.
      SkipIdleReads(target, true);
    }
    ReadTime();
  }
}

void TimeBase::DelayMs(std::int32_t ms) {
  ReadTime();
  WaitUntil(std::fabs(ms * 0.001) * TicksPerSecond + TimeNow);
}

void TimeBase::PollPause() {
  if (!ShutdownRequested()) source_->Sleep(kPollTicks);
  ReadTime();
}

void TimeBase::PollPauseUntil(double target) {
  const double left = target - TimeNow;
  if (!ShutdownRequested() && left > 0) {
    if (source_->RealTime()) {
      source_->Sleep(std::min(kPollTicks, static_cast<std::uint64_t>(left)));
    } else {
      source_->Sleep(VirtualSleepTicks(left));
    }
  }
  ReadTime();
}

void TimeBase::DelayTicks(std::int32_t n) {
  ReadTime();
  WaitUntil(TimeNow + static_cast<double>(std::llabs(static_cast<long long>(n))));
}

std::uint64_t TimeBase::ReadsBeforeInputsChange(std::uint64_t reads, std::uint64_t skip_ticks) const {
  // The source counts from origin_; the first reading at or after the change is taken.
  const std::uint64_t now = origin_ + count_;
  const std::uint64_t change = source_->InputsSteadyUntil(now);
  if (change <= now) return 0;
  return std::min(reads, (change - now + skip_ticks - 1) / skip_ticks);
}

void TimeBase::SkipWhileInputsSteady(double deadline) {
  if (!may_skip_ || !(deadline >= TimeNow)) return;
  const std::uint64_t step = source_->SkippableReadTicks();
  const std::uint64_t next_inputs = origin_ + count_;  // where the next pass reads them
  if (step == 0 || next_inputs < step) return;
  const std::uint64_t change = source_->InputsSteadyUntil(next_inputs - step);
  if (change <= next_inputs) return;
  // Skipped passes read the inputs before `change` and the time no later than `deadline`.
  const std::uint64_t before_change = (change - next_inputs + step - 1) / step;
  const auto before_deadline = static_cast<std::uint64_t>(std::floor((deadline - TimeNow) / static_cast<double>(step)));
  const std::uint64_t reads = std::min(before_change, before_deadline);
  if (reads > 0) source_->SkipReads(reads);
}

}  // namespace moltrane
