#include "platform/tick_source.h"

#include <cerrno>
#include <ctime>

namespace moltrane {

namespace {
constexpr double kTicksPerNanosecond = kTicksPerSecond / 1.0e9;

std::int64_t MonotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

MonotonicTickSource::MonotonicTickSource() : origin_ns_(MonotonicNanoseconds()) {}

// Counting from the source's own start keeps the double product exact to well under a tick
// for years of uptime; the product is monotonic because the nanoseconds are.
std::uint64_t MonotonicTickSource::Now() const {
  const std::int64_t elapsed = MonotonicNanoseconds() - origin_ns_;
  return static_cast<std::uint64_t>(static_cast<double>(elapsed) * kTicksPerNanosecond);
}

void MonotonicTickSource::Sleep(std::uint64_t ticks) {
  const double ns = static_cast<double>(ticks) / kTicksPerNanosecond;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1.0e9);
  ts.tv_nsec = static_cast<long>(ns - static_cast<double>(ts.tv_sec) * 1.0e9);
  // A signal cuts the sleep short; the caller's loop decides whether to sleep again.
  clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
}

// Events already due are delivered first, so one that no reading has delivered yet cannot hold
// the clock back; the sleep then ends at the next event, where that event is delivered.
void VirtualTickSource::Sleep(std::uint64_t ticks) {
  std::uint64_t until = count_ + ticks;
  if (events_ == nullptr) {
    count_ = until;
    return;
  }
  events_->DeliverDueEvents(count_);
  const std::uint64_t next = events_->NextEventTick();
  if (next > count_ && next < until) until = next;
  count_ = until;
  events_->DeliverDueEvents(count_);
}

}  // namespace moltrane
