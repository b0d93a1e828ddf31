#pragma once
// The speaker of tests: records every tone, and, given the clock, when it started and ended.
#include <cstdint>
#include <vector>

#include "platform/speaker.h"
#include "platform/tick_source.h"

namespace moltrane {

class RecordingSpeaker final : public Speaker {
 public:
  struct Sounded {
    int frequency_hz = 0;
    int duration_ms = 0;
    std::uint64_t started_ticks = 0;  // clock counts; 0 without a clock
    std::uint64_t ended_ticks = 0;
  };

  explicit RecordingSpeaker(const TickSource* clock = nullptr) : clock_(clock) {}

  void Start(int frequency_hz, int duration_ms) override {
    End();
    if (frequency_hz <= 0 || duration_ms <= 0) return;
    tones_.push_back({frequency_hz, duration_ms, Now(), 0});
    sounding_ = true;
  }
  void Silence() override { End(); }

  const std::vector<Sounded>& Tones() const { return tones_; }
  bool Sounding() const { return sounding_; }
  void Clear() {
    tones_.clear();
    sounding_ = false;
  }

 private:
  std::uint64_t Now() const { return clock_ != nullptr ? clock_->Peek() : 0; }
  void End() {
    if (sounding_) tones_.back().ended_ticks = Now();
    sounding_ = false;
  }

  const TickSource* clock_;
  std::vector<Sounded> tones_;
  bool sounding_ = false;
};

}  // namespace moltrane
