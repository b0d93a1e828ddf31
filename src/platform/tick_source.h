#pragma once
// Sources of time-base ticks (1/1 193 179.9704 s). The time base reads one of these once per
// pass of every step loop, so a read is cheap and never allocates.
#include <cstdint>

namespace moltrane {

constexpr double kTicksPerSecond = 1193179.9704;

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
  // Lets at least `ticks` pass without spinning: a real clock sleeps, a virtual one advances.
  virtual void Sleep(std::uint64_t ticks) = 0;
  // True when the count follows real time (sleeping and spinning cost wall-clock time).
  virtual bool RealTime() const = 0;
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
// of real time and every run repeats exactly.
class VirtualTickSource final : public TickSource {
 public:
  explicit VirtualTickSource(std::uint64_t ticks_per_read = 1) : step_(ticks_per_read) {}
  std::uint64_t Read() override {
    count_ += step_;
    return count_;
  }
  std::uint64_t Peek() const override { return count_; }
  void Sleep(std::uint64_t ticks) override { count_ += ticks; }
  bool RealTime() const override { return false; }

  void SetTicksPerRead(std::uint64_t ticks) { step_ = ticks; }
  std::uint64_t TicksPerRead() const { return step_; }
  void Advance(std::uint64_t ticks) { count_ += ticks; }

 private:
  std::uint64_t count_ = 0;
  std::uint64_t step_;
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

 private:
  TickSource* inner_;
};

}  // namespace moltrane
