#include "platform/speaker_console.h"

#include <linux/kd.h>

#include <algorithm>
#include <cmath>

#include "platform/tick_source.h"

namespace moltrane {

unsigned long ConsoleToneArgument(int frequency_hz, int duration_ms) {
  if (frequency_hz <= 0 || duration_ms <= 0) return 0;
  // The count is a period in ticks of the timer's input clock, 16 bits wide: below about 18 Hz
  // the lowest pitch is played, and a count of 0 would mean silence.
  const double count = std::clamp(std::round(kTicksPerSecond / frequency_hz), 1.0, 65535.0);
  const unsigned long length_ms = static_cast<unsigned long>(std::min(duration_ms, 0xFFFF));
  return (length_ms << 16) | static_cast<unsigned long>(count);
}

ConsoleSpeaker::ConsoleSpeaker(SpeakerSystemCalls& calls, const char* terminal) : calls_(&calls) {
  fd_ = calls_->Open(terminal);
  if (fd_ < 0) return;
  // Silencing is the one harmless request that proves both: a console, and the right to sound
  // it (its owner, or CAP_SYS_TTY_CONFIG). A pseudo terminal refuses it.
  method_ = calls_->Ioctl(fd_, KDMKTONE, 0) == 0 ? Method::ConsoleTone : Method::TerminalBell;
}

ConsoleSpeaker::~ConsoleSpeaker() {
  if (fd_ < 0) return;
  Silence();
  calls_->Close(fd_);
}

void ConsoleSpeaker::Start(int frequency_hz, int duration_ms) {
  const unsigned long argument = ConsoleToneArgument(frequency_hz, duration_ms);
  if (argument == 0) return Silence();
  switch (method_) {
    case Method::ConsoleTone:
      if (calls_->Ioctl(fd_, KDMKTONE, argument) == 0) return;
      method_ = Method::TerminalBell;  // the console was taken away: ring from now on
      return Bell();
    case Method::TerminalBell: return Bell();
    case Method::None: return;
  }
}

void ConsoleSpeaker::Silence() {
  if (method_ == Method::ConsoleTone) calls_->Ioctl(fd_, KDMKTONE, 0);
}

void ConsoleSpeaker::Bell() {
  if (bell_ != nullptr) return bell_->Ring();
  static constexpr char kBell = '\a';
  calls_->Write(fd_, &kBell, 1);  // a bell the terminal cannot take now is dropped
}

const char* ConsoleSpeaker::MethodText() const {
  switch (method_) {
    case Method::ConsoleTone: return "console tone";
    case Method::TerminalBell: return "terminal bell";
    case Method::None: return "none";
  }
  return "none";
}

}  // namespace moltrane
