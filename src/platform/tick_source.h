#pragma once
// Sources of time-base ticks (1/1 193 179.9704 s). The time base reads one of these once per
// pass of every step loop, so a read is cheap and never allocates.
#include <cstdint>

namespace moltrane {

constexpr double kTicksPerSecond = 1193179.9704;

// Events something has scheduled at ticks of a virtual clock (the simulated machine's keys,
// emergency stop and hand-wheel steps). A virtual clock that sleeps stops at the next of them
// and delivers it there, so a long wait jumps ahead without jumping over anything.
class ScheduledEvents {
 public:
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  virtual ~ScheduledEvents() = default;
  // The tick of the earliest event not yet delivered; kNone when there is none.
  virtual std::uint64_t NextEventTick() const = 0;
  // Delivers every event due at `now`.
  virtual void DeliverDueEvents(std::uint64_t now) = 0;
  // The first tick from `now` on at which the inputs may read otherwise than at `now`, with the
  // outputs and the machine where they are (only time moves); `now` when that cannot be told.
  virtual std::uint64_t InputsSteadyUntil(std::uint64_t now) const { return now; }
};

class TickSource {
 public:
  virtual ~TickSource() = default;
  // The current count. A full source counts all 64 bits from its start; a 16-bit source
  // (CounterBits() == 16) delivers only the low 16 bits and leaves the wraps to the reader.
  virtual std::uint64_t Read() = 0;
  // The count without side effects (a virtual source does not advance). The simulated machine
  // stamps register writes with it.
  virtual std::uint64_t Peek() const = 0;
  virtual int CounterBits() const { return 64; }
  // Lets up to `ticks` pass without spinning: a real clock sleeps, a virtual one advances. It
  // may return sooner (a signal; an event scheduled on a virtual clock): callers read the count.
  virtual void Sleep(std::uint64_t ticks) = 0;
  // True when the count follows real time (sleeping and spinning cost wall-clock time).
  virtual bool RealTime() const = 0;
  // The events a virtual clock must not sleep past (one owner at a time). A real clock ignores
  // them: its sleeps are short, and the events are delivered when their owner is next polled.
  virtual void SetScheduledEvents(ScheduledEvents*) {}
  // Ticks each reading moves a clock on whose readings may be skipped (a virtual clock: an
  // idle pass of a loop changes nothing but the count); 0 for a clock that follows real time.
  virtual std::uint64_t SkippableReadTicks() const { return 0; }
  // Lets `reads` readings go by untaken: the count moves on as they would have moved it. Only
  // for a source with SkippableReadTicks() above 0.
  virtual void SkipReads(std::uint64_t) {}
  // What the owner of the scheduled events tells of its inputs (ScheduledEvents); `now` when
  // nobody can tell.
  virtual std::uint64_t InputsSteadyUntil(std::uint64_t now) const { return now; }
  // Forgets `events` if they are the ones set (their owner is going away).
  virtual void RemoveScheduledEvents(const ScheduledEvents*) {}
};

// clock_gettime(CLOCK_MONOTONIC) scaled to ticks, counted from the moment of construction.
class MonotonicTickSource final : public TickSource {
 public:
  MonotonicTickSource();
  std::uint64_t Read() override { return Now(); }
  std::uint64_t Peek() const override { return Now(); }
  void Sleep(std::uint64_t ticks) override;
  bool RealTime() const override { return true; }

 private:
  std::uint64_t Now() const;
  std::int64_t origin_ns_ = 0;
};

// A counter that advances a fixed number of ticks on every read: waits then take microseconds
// of real time and every run repeats exactly. A sleep jumps ahead at once, but no further than
// the next scheduled event.
class VirtualTickSource final : public TickSource {
 public:
  explicit VirtualTickSource(std::uint64_t ticks_per_read = 1) : step_(ticks_per_read) {}
  std::uint64_t Read() override {
    ++reads_;
    count_ += step_;
    return count_;
  }
  std::uint64_t Peek() const override { return count_; }
  void Sleep(std::uint64_t ticks) override;
  bool RealTime() const override { return false; }
  void SetScheduledEvents(ScheduledEvents* events) override { events_ = events; }
  void RemoveScheduledEvents(const ScheduledEvents* events) override {
    if (events_ == events) events_ = nullptr;
  }

  std::uint64_t SkippableReadTicks() const override { return skipping_ ? step_ : 0; }
  void SkipReads(std::uint64_t reads) override { count_ += reads * step_; }
  std::uint64_t InputsSteadyUntil(std::uint64_t now) const override {
    return events_ != nullptr ? events_->InputsSteadyUntil(now) : now;
  }
  // Off: every pass of the step loop takes its reading, as on a real clock (to time the
  // loop's own passes).
  void SetReadSkipping(bool on) { skipping_ = on; }

  void SetTicksPerRead(std::uint64_t ticks) { step_ = ticks; }
  std::uint64_t TicksPerRead() const { return step_; }
  // Moves the count on, over any scheduled event (they are delivered late, when next polled).
  void Advance(std::uint64_t ticks) { count_ += ticks; }
  // The readings taken so far: what a wait costs in real time on this clock.
  std::uint64_t ReadCount() const { return reads_; }

 private:
  std::uint64_t count_ = 0;
  std::uint64_t step_;
  std::uint64_t reads_ = 0;
  bool skipping_ = true;
  ScheduledEvents* events_ = nullptr;
};

// The low 16 bits of another source, as the PC's timer counter delivered them: lets the wrap
// counting of the time base be exercised on any source.
class Counter16TickSource final : public TickSource {
 public:
  explicit Counter16TickSource(TickSource& inner) : inner_(&inner) {}
  std::uint64_t Read() override { return inner_->Read() & 0xFFFF; }
  std::uint64_t Peek() const override { return inner_->Peek() & 0xFFFF; }
  int CounterBits() const override { return 16; }
  void Sleep(std::uint64_t ticks) override { inner_->Sleep(ticks); }
  bool RealTime() const override { return inner_->RealTime(); }
  void SetScheduledEvents(ScheduledEvents* events) override { inner_->SetScheduledEvents(events); }
  void RemoveScheduledEvents(const ScheduledEvents* events) override {
    inner_->RemoveScheduledEvents(events);
  }

 private:
  TickSource* inner_;
};

}  // namespace moltrane
