// Tones timed on the time base: each lasts its length on the clock, then silence.
#include <gtest/gtest.h>

#include "motion/time_base.h"
#include "platform/speaker.h"
#include "platform/speaker_recording.h"

namespace moltrane {
namespace {

TEST(SpeakerSound, EachToneLastsItsLengthOnTheVirtualClockThenSilence) {
  struct Case {
    const char* name;
    std::vector<Tone> tones;
  };
  const Case cases[] = {
      {"probe contact", {kProbeContactTone}},
      {"rising", {kRisingSignal.begin(), kRisingSignal.end()}},
      {"falling", {kFallingSignal.begin(), kFallingSignal.end()}},
  };
  for (const Case& c : cases) {
    // A new clock for each case, so the read count checked at the end covers this case alone.
    VirtualTickSource clock(1);
    TimeBase time(clock);
    time.StartTimeBase();
    // The recorder takes the same clock as the time base, so the tick stamps of a tone can be
    // compared with its length in milliseconds.
    RecordingSpeaker speaker(&clock);
    Sound(speaker, time, c.tones);
    // Fatal on a mismatch, because the loop below indexes the recorded tones by the position in
    // the case.
    ASSERT_EQ(speaker.Tones().size(), c.tones.size()) << c.name;
    EXPECT_FALSE(speaker.Sounding()) << c.name;
    for (std::size_t k = 0; k < c.tones.size(); ++k) {
      const auto& sounded = speaker.Tones()[k];
      EXPECT_EQ(sounded.frequency_hz, c.tones[k].frequency_hz) << c.name << k;
      EXPECT_EQ(sounded.duration_ms, c.tones[k].duration_ms) << c.name << k;
      const double lasted_ms =
          static_cast<double>(sounded.ended_ticks - sounded.started_ticks) * 1000 / TicksPerSecond;
      // A 350 ms tone must last between 349.99 and 350.01 ms.
      EXPECT_NEAR(lasted_ms, c.tones[k].duration_ms, 0.01) << c.name << k;
    }
    EXPECT_LT(clock.ReadCount(), 20u) << c.name;  // virtual time, not a reading per tick
  }
}

// The test above compares tones with these same constants and would still pass if one changed; the
// literals here pin their values.
TEST(SpeakerSound, TheSignalsAreTheMachinesOwn) {
  EXPECT_EQ(kProbeContactTone.frequency_hz, 1000);
  EXPECT_EQ(kProbeContactTone.duration_ms, 350);
  EXPECT_EQ(kPointStoredTone.frequency_hz, 2000);
  EXPECT_EQ(kPointStoredTone.duration_ms, 350);
}

}  // namespace
}  // namespace moltrane
