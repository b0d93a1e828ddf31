#pragma once
// The PC speaker. A tone is started, lasts for as long as its caller waits on the time base, and
// is then silenced: the wait is the caller's, so on the virtual clock a tone costs virtual time
// and no real time. Sound() does the three steps; the motion layer and the menus hold a
// Speaker& and call it with one of the signals below.
#include <array>
#include <concepts>
#include <cstdint>
#include <span>

namespace moltrane {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a tone of `frequency_hz` (above 0) that its caller will end after `duration_ms`
  // (above 0); otherwise the speaker is silenced. A device that times a tone itself is given
  // the length, so the tone ends even if Silence never comes. A new tone replaces the one
  // sounding.
  virtual void Start(int frequency_hz, int duration_ms) = 0;
  virtual void Silence() = 0;
};

// The speaker of a run that has no operator to hear it (the headless runs).
class SilentSpeaker final : public Speaker {
 public:
  void Start(int, int) override {}
  void Silence() override {}
};

struct Tone {
  int frequency_hz = 0;
  int duration_ms = 0;
};

// The signals the machine gives.
inline constexpr Tone kProbeContactTone{1000, 350};  // a probe move touched
inline constexpr Tone kPointStoredTone{2000, 350};   // jog mode appended a point
// Drives switched on or off.
inline constexpr std::array<Tone, 3> kRisingSignal{{{1000, 100}, {1500, 100}, {2000, 100}}};
// A jog point that could not be stored, a hand-wheel step too large.
inline constexpr std::array<Tone, 3> kFallingSignal{{{200, 400}, {150, 400}, {100, 400}}};

// Anything that waits milliseconds on the time base: the TimeBase itself, or the motion loops'
// binding of it.
template <class Clock>
concept MillisecondDelay = requires(Clock clock, std::int32_t ms) { clock.DelayMs(ms); };

// Sounds `tones` one after another, each for its length on `clock`, then silence.
template <MillisecondDelay Clock>
void Sound(Speaker& speaker, Clock& clock, std::span<const Tone> tones) {
  for (const Tone& tone : tones) {
    speaker.Start(tone.frequency_hz, tone.duration_ms);
    clock.DelayMs(tone.duration_ms);
  }
  speaker.Silence();
}

template <MillisecondDelay Clock>
void Sound(Speaker& speaker, Clock& clock, const Tone& tone) {
  Sound(speaker, clock, std::span<const Tone>(&tone, 1));
}

}  // namespace moltrane
