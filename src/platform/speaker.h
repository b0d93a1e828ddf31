#pragma once
// The PC speaker: a tone of a frequency for a time. Start returns at once; the caller spends
// the tone's time on its own clock, so a tone costs virtual time on the virtual clock.
namespace moltrane {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Start(int frequency_hz, int duration_ms) = 0;
};

}  // namespace moltrane
