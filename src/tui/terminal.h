#pragma once
// Where the text screen is shown and the operator's input comes from: the terminal the program
// runs in, or memory for tests.
#include <cstdint>
#include <optional>

#include "tui/events.h"
#include "tui/text_screen.h"

namespace moltrane {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows what changed on the screen since the last flush (and the cursor), then clears the
  // screen's damage. Never blocks: what the terminal cannot take at once is kept for the next.
  virtual void Flush(TextScreen& screen) = 0;
  // The next event, waiting at most `timeout_ms` for one (0: only what is there already).
  virtual std::optional<Event> Read(int timeout_ms) = 0;
  // Milliseconds on the terminal's clock, for idle handlers and delays.
  virtual std::uint64_t NowMs() const = 0;
  virtual void Bell() = 0;
  // The terminal shows Unicode text, so a cell can be a braille pattern (TextScreen::PutBraille).
  virtual bool ShowsUnicode() const { return false; }
  // The terminal went away (hung up): nobody can answer a dialog any more.
  virtual bool Lost() const { return false; }
  // Forgets the input that has arrived and not been read: keys typed for a window that has
  // gone must not act in the next one.
  virtual void DropWaitingInput() {
    while (Read(0)) {
    }
  }
};

}  // namespace moltrane
