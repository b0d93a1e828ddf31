#pragma once
// The speaker of a Linux machine: the console's own tone generator (the KDMKTONE request on a
// virtual console, which programs the same timer channel the PC's speaker used) where the
// terminal is a console and the program may use it; otherwise the terminal's bell, which has
// no pitch or length; with no terminal at all, nothing. The method is chosen once, when the
// terminal is opened.
#include <cstdint>

#include "platform/speaker.h"
#include "platform/speaker_system.h"
#include "platform/terminal_bell.h"

namespace moltrane {

class ConsoleSpeaker final : public Speaker {
 public:
  enum class Method : std::uint8_t { ConsoleTone, TerminalBell, None };

  // `terminal`: the controlling terminal by default. The program's standard output is never
  // written to: a headless run keeps it for its results.
  explicit ConsoleSpeaker(SpeakerSystemCalls& calls = LinuxSpeakerSystemCalls(),
                          const char* terminal = "/dev/tty");
  ~ConsoleSpeaker() override;
  ConsoleSpeaker(const ConsoleSpeaker&) = delete;
  ConsoleSpeaker& operator=(const ConsoleSpeaker&) = delete;

  void Start(int frequency_hz, int duration_ms) override;
  void Silence() override;

  // The bell rings through `bell` from now on (null: straight to the terminal device).
  void RingThrough(TerminalBell* bell) { bell_ = bell; }

  Method InUse() const { return method_; }
  // "console tone", "terminal bell" or "none", for the start-up report.
  const char* MethodText() const;

 private:
  void Bell();

  SpeakerSystemCalls* calls_;
  int fd_ = -1;
  Method method_ = Method::None;
  TerminalBell* bell_ = nullptr;
};

// The console tone request's argument: the length in milliseconds in the high 16 bits, the
// timer count of one period (timer clock / frequency) in the low 16; 0 is silence.
unsigned long ConsoleToneArgument(int frequency_hz, int duration_ms);

}  // namespace moltrane
