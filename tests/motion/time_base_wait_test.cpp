// Long waits on the virtual clock: they jump to their end in a few readings, stop at every
// event scheduled on the way, and never let a 16-bit counter lose a wrap.
#include <gtest/gtest.h>

#include <vector>

#include "motion/time_base.h"

namespace moltrane {
namespace {

constexpr double Ticks(double seconds) { return seconds * TicksPerSecond; }

// Events at fixed ticks; remembers the clock's count at each delivery.
class EventsAt final : public ScheduledEvents {
 public:
  EventsAt(TickSource& clock, std::vector<std::uint64_t> at) : clock_(clock), pending_(std::move(at)) {
    clock_.SetScheduledEvents(this);
  }
  ~EventsAt() override { clock_.RemoveScheduledEvents(this); }
  std::uint64_t NextEventTick() const override { return pending_.empty() ? kNone : pending_.front(); }
  void DeliverDueEvents(std::uint64_t now) override {
    while (!pending_.empty() && pending_.front() <= now) {
      pending_.erase(pending_.begin());
      delivered.push_back(clock_.Peek());
    }
  }
  std::vector<std::uint64_t> delivered;

 private:
  TickSource& clock_;
  std::vector<std::uint64_t> pending_;
};

TEST(TimeBaseLongWait, ADwellOfFourHundredSecondsJumpsToItsEnd) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  time.DelayMs(400000);
  EXPECT_GE(time.TimeNow, Ticks(400));
  EXPECT_LE(time.TimeNow, Ticks(400) + 2);
  EXPECT_LE(clock.ReadCount(), 4u);  // a reading per tick would be 477 million
}

TEST(TimeBaseLongWait, EventsOnTheWayAreDeliveredAtTheirTicks) {
  VirtualTickSource clock(1);
  TimeBase time(clock);
  time.StartTimeBase();
  const auto at_100s = static_cast<std::uint64_t>(Ticks(100));
  const auto at_250s = static_cast<std::uint64_t>(Ticks(250));
  EventsAt events(clock, {at_100s, at_250s, at_250s + 1});
  time.DelayMs(400000);
  EXPECT_EQ(events.delivered, (std::vector<std::uint64_t>{at_100s, at_250s, at_250s + 1}));
  EXPECT_GE(time.TimeNow, Ticks(400));  // the wait still runs its full time
  EXPECT_LE(time.TimeNow, Ticks(400) + 2);
  EXPECT_LE(clock.ReadCount(), 10u);
}

// A short wait spins: reading by reading on a clock that takes every reading, and on one that
// may skip them in a few readings that end on the same tick, a service block's first reading
// still taken.
TEST(TimeBaseShortWait, EndsOnTheReadingASpinEndsOn) {
  struct Case {
    const char* name;
    std::uint64_t ticks_per_read;
    std::uint64_t start_ticks;  // where the clock stands when the wait begins
    bool ms;                    // DelayMs(2), else DelayTicks(7)
  };
  const Case cases[] = {
      {"a pulse width, one tick a reading", 1, 100, false},
      {"a pulse width, three ticks a reading", 3, 100, false},
      {"two milliseconds, one tick a reading", 1, 100, true},
      {"two milliseconds over a service block's start", 1, 65536 - 1000, true},
      {"two milliseconds, three ticks a reading", 3, 65536 - 1000, true},
  };
  for (const Case& c : cases) {
    struct Run {
      double waited_ticks = 0;
      std::uint64_t reads = 0;
      bool service_due = false;
    };
    auto run = [&](bool skipping) {
      VirtualTickSource clock(c.ticks_per_read);
      clock.SetReadSkipping(skipping);
      TimeBase time(clock);
      time.StartTimeBase();
      clock.Advance(c.start_ticks);
      time.ReadTime();
      time.ServiceDue = false;
      const double before = time.TimeNow;
      const std::uint64_t reads = clock.ReadCount();
      if (c.ms) time.DelayMs(2);  // below the sleeping threshold
      else time.DelayTicks(7);
      return Run{time.TimeNow - before, clock.ReadCount() - reads, time.ServiceDue};
    };
    const Run spun = run(false);
    const Run skipped = run(true);
    EXPECT_EQ(skipped.waited_ticks, spun.waited_ticks) << c.name;
    EXPECT_EQ(skipped.service_due, spun.service_due) << c.name;
    EXPECT_EQ(static_cast<double>(spun.reads * c.ticks_per_read), spun.waited_ticks) << c.name;
    EXPECT_LE(skipped.reads, 4u) << c.name;
  }
}

TEST(TimeBaseLongWait, ASixteenBitCounterLosesNoWrapInALongWait) {
  VirtualTickSource clock(1);
  Counter16TickSource counter(clock);
  TimeBase time(counter);
  time.StartTimeBase();
  time.DelayMs(10000);
  EXPECT_EQ(time.Count(), clock.Peek());
  EXPECT_GE(time.TimeNow, Ticks(10));
}

TEST(TimeBasePollPauseUntil, AVirtualClockJumpsToTheTargetOrTheNextEvent) {
  struct Case {
    const char* name;
    double target_s;
    std::vector<std::uint64_t> events;
    double ends_s;  // where the reading after the pause stands
  };
  const Case cases[] = {
      {"nothing scheduled", 400, {}, 400},
      {"an event first", 400, {static_cast<std::uint64_t>(Ticks(100))}, 100},
      {"an event after the target", 400, {static_cast<std::uint64_t>(Ticks(500))}, 400},
      {"a target passed", -1, {}, 0},
  };
  for (const Case& c : cases) {
    VirtualTickSource clock(1);
    TimeBase time(clock);
    time.StartTimeBase();
    EventsAt events(clock, c.events);
    const std::uint64_t reads = clock.ReadCount();
    time.PollPauseUntil(Ticks(c.target_s));
    EXPECT_NEAR(time.TimeNow, Ticks(c.ends_s), 1.0) << c.name;
    EXPECT_EQ(clock.ReadCount() - reads, 1u) << c.name;
  }
}

// A real clock: what was asked of its sleeps.
class SleepRecorder final : public TickSource {
 public:
  std::uint64_t Read() override { return count; }
  std::uint64_t Peek() const override { return count; }
  void Sleep(std::uint64_t ticks) override {
    sleeps.push_back(ticks);
    count += ticks;
  }
  bool RealTime() const override { return true; }
  std::uint64_t count = 0;
  std::vector<std::uint64_t> sleeps;
};

TEST(TimeBasePollPauseUntil, ARealClockSleepsAMillisecondAtMostAndNeverPastTheTarget) {
  SleepRecorder clock;
  TimeBase time(clock);
  time.StartTimeBase();
  time.PollPauseUntil(Ticks(400));
  time.PollPauseUntil(time.TimeNow + 100);
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint64_t>{1193, 100}));
}

TEST(TimeBasePollPauseUntil, AShutDownRequestTakesOnlyAReading) {
  VirtualTickSource clock(1);
  ShutdownRequest shutdown;
  shutdown.Raise();
  TimeBase time(clock, &shutdown);
  time.StartTimeBase();
  time.PollPauseUntil(Ticks(400));
  EXPECT_LT(time.TimeNow, 10);
}

}  // namespace
}  // namespace moltrane
