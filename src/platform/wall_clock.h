#pragma once
// The calendar date and time, as the PC's DOS clock gave it (hundredths of a second).
namespace moltrane {

struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() = 0;
};

// Local time from the system clock.
class SystemWallClock final : public WallClock {
 public:
  DateTime Now() override;
};

// A clock that says what a test set.
class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(DateTime now = {}) : now_(now) {}
  DateTime Now() override { return now_; }
  void Set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

}  // namespace moltrane
