#pragma once
// A speaker for tests: the tones asked for, in order.
#include <utility>
#include <vector>

#include "platform/speaker.h"

namespace moltrane::testing {

class RecordingSpeaker final : public Speaker {
 public:
  void Start(int frequency_hz, int duration_ms) override { tones.emplace_back(frequency_hz, duration_ms); }
  std::vector<std::pair<int, int>> tones;
};

}  // namespace moltrane::testing
