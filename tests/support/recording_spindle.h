#pragma once
// A spindle for tests that records what it was told and, when given a port bank, switches the
// power line as the machine's spindle does.
#include <functional>
#include <vector>

#include "motion/port_bank.h"
#include "motion/port_pins.h"
#include "motion/spindle.h"

namespace moltrane::testing {

class RecordingSpindle final : public Spindle {
 public:
  explicit RecordingSpindle(PortBank* bank = nullptr) : bank_(bank) {}
  void Off() override {
    calls.push_back(0);
    if (bank_ != nullptr) bank_->SetLine(io::kSpindleOn, false);
  }
  void On(bool clockwise) override {
    calls.push_back(clockwise ? 3 : 4);
    if (bank_ != nullptr) bank_->SetLine(io::kSpindleOn, true);
  }
  ResultCode ApplySpeed(ProblemText&) override {
    ++speeds_applied;
    if (on_speed) on_speed();
    return ResultCode::Ok;
  }
  void SpeedToZero() override { ++speeds_zeroed; }
  void UseBank(PortBank& bank) { bank_ = &bank; }

  std::vector<int> calls;  // 0 off, 3 on clockwise, 4 counter-clockwise
  int speeds_applied = 0;
  int speeds_zeroed = 0;
  std::function<void()> on_speed;  // told when the speed is applied, to see when that happens

 private:
  PortBank* bank_;
};

}  // namespace moltrane::testing
