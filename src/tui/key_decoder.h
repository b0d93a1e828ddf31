#pragma once
// The bytes a terminal sends for keys and mouse reports, decoded into the PC's key words (see
// platform/keys.h) with the modifiers held, and mouse events. A pure function of the bytes fed
// and the time they came, so it is tested with tables of byte sequences.
//
// Esc is the stop key of every move, so its handling is exact:
// - a lone Esc byte is reported once the escape delay has passed with no byte after it, and is
//   never lost;
// - a partial escape sequence is never read as Esc while waiting for a key: it is completed by
//   the bytes that follow, or dropped when none come within the delay;
// - a poll (a read that does not wait) takes any input that begins with Esc and is not a
//   complete known key as Esc at once, so Esc typed just before another key still stops the
//   machine; the rest of that input is then dropped as it completes.
// Mouse reports (SGR and X10 forms) never read as keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/events.h"

namespace moltrane {

// The terminals whose sequences differ for a few keys (on the Linux console Shift+F1 and
// Shift+F2 send what xterm sends for F11 and F12).
enum class TerminalFamily : std::uint8_t { Xterm = 1, LinuxConsole = 2, Tmux = 4 };

// The family of a terminal by its TERM name: "linux*" the console, "tmux*" and "screen*" tmux,
// anything else xterm.
TerminalFamily FamilyOfTerm(std::string_view term);

class KeyDecoder {
 public:
  static constexpr int kEscapeDelayMs = 25;

  explicit KeyDecoder(TerminalFamily family = TerminalFamily::Xterm, bool utf8 = true)
      : family_(family), utf8_(utf8) {}

  // Bytes read from the terminal at `now_ms`. Bytes that came the escape delay or more after
  // the byte before them never join its sequence: an Esc followed that late is Esc.
  void Feed(std::string_view bytes, std::uint64_t now_ms);
  // The next event complete at `now_ms`, if any. `poll`: the reader does not wait (see above).
  std::optional<Event> Next(std::uint64_t now_ms, bool poll = false);
  // Milliseconds from `now_ms` until the bytes held are due (a lone Esc reported, a partial
  // sequence dropped); -1 when nothing is held.
  int MsUntilDue(std::uint64_t now_ms) const;
  bool Holding() const { return !buffer_.empty(); }

 private:
  TerminalFamily family_;
  bool utf8_;
  std::string buffer_;
  std::vector<std::uint64_t> arrived_ms_;  // for each byte held
  // The input at the front of the buffer was already reported as Esc by a poll.
  bool front_reported_ = false;
  // The button an X10 release report refers to (it does not say).
  std::optional<MouseButton> x10_pressed_;
};

}  // namespace moltrane
