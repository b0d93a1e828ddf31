#include "motion/time_base.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace moltrane {

namespace {
// Waits with more than this left sleep; the last stretch is spun for precision. Shorter waits
// (step pulse widths) are spun on a virtual clock too, so they end reading by reading.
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
  origin_ = source_->CounterBits() < 64 ? 0 : source_->Read();
}

void TimeBase::ReadTime() {
  const std::uint64_t raw = source_->Read();
  if (source_->CounterBits() < 64) {
    // The counter shows only its low 16 bits: a reading below the last one is a wrap.
    const std::uint64_t v = raw & 0xFFFF;
    if (v < (count_ & 0xFFFF)) {
      count_ += 0x10000;
      ServiceDue = true;
    }
    count_ = (count_ & ~std::uint64_t{0xFFFF}) | v;
  } else {
    const std::uint64_t next = raw - origin_;
    if ((next >> 16) != (count_ >> 16)) ServiceDue = true;
    count_ = next;
  }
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

}  // namespace moltrane
