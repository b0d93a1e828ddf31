/*
 * Checks the time base that turns counter readings into a running tick count, raises ServiceDue as
 * multiples of 65536 are passed, and waits. Scripted 16-bit readings and virtual clocks make the
 * expected counts exact, while the last test uses the real clock. In each test StartTimeBase comes
 * before the first reading or delay. ServiceDue stays raised until the caller clears it, so the
 * tests reset it before looking for the next one.
 */
#include "motion/time_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace moltrane {
namespace {

// Delivers a fixed sequence of 16-bit readings, then repeats the last.
class SequenceCounter final : public TickSource {
 public:
  explicit SequenceCounter(std::vector<std::uint64_t> values) : values_(std::move(values)) {}
  std::uint64_t Read() override {
    // Stops advancing at the last value, so Peek stays within the sequence and agrees with what
    // the next Read returns. The sequence needs at least one value, because back() on an empty
    // vector is undefined.
    if (next_ + 1 < values_.size()) return values_[next_++];
    return values_.back();
  }
  std::uint64_t Peek() const override { return values_[next_]; }
  int CounterBits() const override { return 16; }
  void Sleep(std::uint64_t) override {}
  bool RealTime() const override { return false; }

 private:
  std::vector<std::uint64_t> values_;
  std::size_t next_ = 0;
};

TEST(TimeBase16, AReadingBelowTheLastIsAWrap) {
  SequenceCounter counter({0xFFF0, 0x0005, 0x0005, 0x0100});
  TimeBase time(counter);
  // Takes no reading of its own: the ReadTime after it still receives the first value, 0xFFF0.
  time.StartTimeBase();
  time.ReadTime();
  EXPECT_EQ(time.TimeNow, 0xFFF0);
  EXPECT_FALSE(time.ServiceDue);
  time.ReadTime();
  // From 0xFFF0 it is 16 ticks to the wrap and 5 beyond it, 21 in all.
  EXPECT_EQ(time.TimeNow, 0xFFF0 + 21);  // the high part grew by one
  EXPECT_EQ(time.Count() >> 16, 1u);
  EXPECT_TRUE(time.ServiceDue);
  time.ServiceDue = false;
  time.ReadTime();  // equal reading: no change, no wrap
  EXPECT_EQ(time.TimeNow, 0xFFF0 + 21);
  EXPECT_FALSE(time.ServiceDue);
  time.ReadTime();
  EXPECT_EQ(time.TimeNow, 0x10100);
}

// One wrap can be recognised between two readings, not several, so the counter must be read at
// least once every 65536 ticks. Here a reading comes every 4000: 100 of them make 400000 ticks,
// with 6 wraps on the way.
TEST(TimeBase16, Counter16OverAVirtualClockKeepsTheFullCountWhileReadOften) {
  VirtualTickSource clock(4000);
  Counter16TickSource counter(clock);
  TimeBase time(counter);
  time.StartTimeBase();
  int wraps = 0;
  for (int i = 0; i < 100; ++i) {
    time.ReadTime();
    if (time.ServiceDue) ++wraps;
    time.ServiceDue = false;
  }
  EXPECT_EQ(time.Count(), clock.Peek());
  EXPECT_EQ(wraps, static_cast<int>(clock.Peek() / 65536));
}

TEST(TimeBase, FullSourceNeverFallsBehindAfterAnIdleGap) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  time.ReadTime();
  EXPECT_EQ(time.TimeNow, 1);
  clock.Advance(10 * 65536);  // an idle gap of ten wraps
  time.ReadTime();
  // One tick for each of the two readings plus the whole gap. A source with the full count loses
  // nothing in a gap, and ten missed multiples raise ServiceDue a single time: the next reading
  // leaves it clear.
  EXPECT_EQ(time.TimeNow, 2 + 10 * 65536);
  EXPECT_TRUE(time.ServiceDue);
  time.ServiceDue = false;
  time.ReadTime();
  EXPECT_FALSE(time.ServiceDue);
}

TEST(TimeBase, ServiceDueOncePerMultipleOf65536) {
  VirtualTickSource clock(1000);
  TimeBase time(clock);
  time.StartTimeBase();
  int raised = 0;
  for (int i = 0; i < 655; ++i) {  // 655 000 ticks: ten multiples passed
    time.ReadTime();
    if (time.ServiceDue) ++raised;
    // Without this reset the flag would be counted again on every later reading.
    time.ServiceDue = false;
  }
  EXPECT_EQ(raised, 9);  // 655 360 would be the tenth
}

TEST(TimeBaseDelay, ZeroReturnsAfterOneReading) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  const std::uint64_t start = clock.Peek();
  // Even an empty wait reads the clock once, so a loop made of zero delays still moves virtual
  // time forward.
  time.DelayMs(0);
  EXPECT_EQ(clock.Peek(), start + 1);
  time.DelayTicks(0);
  EXPECT_EQ(clock.Peek(), start + 2);
}

TEST(TimeBaseDelay, NegativeMillisecondsWaitTheirAbsoluteValue) {
  struct Case {
    std::int32_t ms;
    std::uint64_t ticks_per_read;
  };
  for (const Case c : {Case{-250, 1}, Case{250, 7}, Case{-3, 1}, Case{1, 1}}) {
    VirtualTickSource clock(c.ticks_per_read);
    TimeBase time(clock);
    time.StartTimeBase();
    time.DelayMs(c.ms);
    // Ticks run at about 1.19 million a second, so 3 ms is some 3580 of them. The upper bound
    // leaves room for the starting reading and for overshooting by one more, which matters at 7
    // ticks a reading.
    const double wanted = std::abs(c.ms) * 0.001 * TicksPerSecond;
    EXPECT_GE(time.TimeNow, wanted - c.ticks_per_read) << c.ms;
    EXPECT_GE(time.TimeNow + 1, wanted);
    EXPECT_LT(time.TimeNow, wanted + 2.0 * static_cast<double>(c.ticks_per_read) + 1) << c.ms;
  }
}

TEST(TimeBaseDelay, TicksWaitTheAbsoluteValue) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  time.DelayTicks(-20);
  EXPECT_EQ(time.TimeNow, 21);  // one reading to start, twenty to wait
}

TEST(TimeBaseDelay, ShutDownRequestEndsTheWait) {
  VirtualTickSource clock(1);
  ShutdownRequest shutdown;
  // Raised before either wait begins. Both together must take fewer than ten ticks, so the request
  // is noticed at once in the millisecond and the tick form alike.
  shutdown.Raise();
  TimeBase time(clock, &shutdown);
  time.StartTimeBase();
  time.DelayMs(60000);
  EXPECT_LT(time.TimeNow, 10);
  time.DelayTicks(100000);
  EXPECT_LT(time.TimeNow, 10);
}

TEST(TimeBaseDelay, LongWaitsSleepRatherThanSpin) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  time.DelayMs(1000);
  // A spin would take a reading per tick: over a million of them.
  EXPECT_GE(time.TimeNow, TicksPerSecond - 1);
  // Sleep moves the count forward without adding to reads, so reads shows how much of the wait was
  // spun.
  class CountingSource final : public TickSource {
   public:
    std::uint64_t Read() override {
      ++reads;
      return ++count;
    }
    std::uint64_t Peek() const override { return count; }
    void Sleep(std::uint64_t ticks) override { count += ticks; }
    bool RealTime() const override { return false; }
    std::uint64_t count = 0;
    int reads = 0;
  } source;
  TimeBase sleeping(source);
  sleeping.StartTimeBase();
  sleeping.DelayMs(1000);
  EXPECT_LT(source.reads, 3000);  // the last millisecond or so is spun
  EXPECT_GE(sleeping.TimeNow, TicksPerSecond - 1);
}

TEST(MonotonicTickSource, CountsUpAtTheTickRate) {
  MonotonicTickSource clock;
  const std::uint64_t a = clock.Read();
  clock.Sleep(static_cast<std::uint64_t>(0.01 * TicksPerSecond));
  const std::uint64_t b = clock.Read();
  // A sleep may run over on a real system but must not end early, so the test sets a lower bound
  // and no upper one.
  EXPECT_GE(b - a, static_cast<std::uint64_t>(0.01 * TicksPerSecond));
  EXPECT_GE(clock.Read(), b);
}

}  // namespace
}  // namespace moltrane
