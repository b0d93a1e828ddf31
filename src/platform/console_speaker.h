#pragma once
// The speaker of the terminal the program runs in.
#include "platform/speaker.h"

namespace moltrane {

class ConsoleSpeaker final : public Speaker {
 public:
  void Start(int frequency_hz, int duration_ms) override;
};

}  // namespace moltrane
