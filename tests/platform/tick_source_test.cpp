// The virtual clock's sleeps around scheduled events.
#include "platform/tick_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace moltrane {
namespace {

// Events at fixed ticks; remembers the clock's count at each delivery.
class EventsAt final : public ScheduledEvents {
 public:
  EventsAt(const TickSource& clock, std::vector<std::uint64_t> at)
      : clock_(clock), pending_(std::move(at)) {}
  std::uint64_t NextEventTick() const override { return pending_.empty() ? kNone : pending_.front(); }
  void DeliverDueEvents(std::uint64_t now) override {
    while (!pending_.empty() && pending_.front() <= now) {
      pending_.erase(pending_.begin());
      delivered.push_back(clock_.Peek());
    }
  }
  std::vector<std::uint64_t> delivered;  // clock counts

 private:
  const TickSource& clock_;
  std::vector<std::uint64_t> pending_;
};

TEST(VirtualTickSource, ASleepStopsAtTheNextEventAndDeliversItThere) {
  struct Case {
    const char* name;
    std::uint64_t start;  // count before the sleep
    std::vector<std::uint64_t> events;
    std::uint64_t sleep;
    std::uint64_t ends_at;
    std::vector<std::uint64_t> delivered;
  };
  const Case cases[] = {
      {"nothing scheduled", 0, {}, 1000, 1000, {}},
      {"an event inside", 0, {400, 700}, 1000, 400, {400}},
      {"two events at one tick", 0, {400, 400}, 1000, 400, {400, 400}},
      {"an event at the end", 0, {1000}, 1000, 1000, {1000}},
      {"an event beyond", 0, {5000}, 1000, 1000, {}},
      // Not delivered by any reading yet: delivered now, and it does not hold the clock back.
      {"an event overdue", 100, {50, 5000}, 1000, 1100, {100}},
  };
  for (const Case& c : cases) {
    VirtualTickSource clock(1);
    clock.Advance(c.start);
    EventsAt events(clock, c.events);
    clock.SetScheduledEvents(&events);
    clock.Sleep(c.sleep);
    EXPECT_EQ(clock.Peek(), c.ends_at) << c.name;
    EXPECT_EQ(events.delivered, c.delivered) << c.name;
  }
}

TEST(VirtualTickSource, ReadingsAreCountedAndSleepsAreNot) {
  VirtualTickSource clock(3);
  clock.Read();
  clock.Sleep(1000000);
  clock.Read();
  EXPECT_EQ(clock.ReadCount(), 2u);
  EXPECT_EQ(clock.Peek(), 1000006u);
}

TEST(VirtualTickSource, OnlyTheOwnerOfTheEventsRemovesThem) {
  VirtualTickSource clock;
  EventsAt first(clock, {10});
  EventsAt second(clock, {20});
  // Through the 16-bit view, as the wrap tests use it.
  Counter16TickSource counter(clock);
  counter.SetScheduledEvents(&first);
  counter.SetScheduledEvents(&second);
  counter.RemoveScheduledEvents(&first);  // an old owner going away
  clock.Sleep(100);
  EXPECT_EQ(clock.Peek(), 20u);
  counter.RemoveScheduledEvents(&second);
  clock.Sleep(100);
  EXPECT_EQ(clock.Peek(), 120u);
  EXPECT_TRUE(first.delivered.empty());
}

}  // namespace
}  // namespace moltrane
