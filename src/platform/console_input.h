#pragma once
// Waiting at the plain console, before and after the full-screen interface: the key press that
// ends the start-up report and the timed pause. Both give way to a shut-down request.
#include "platform/shutdown_request.h"

namespace moltrane {

class ConsoleInput {
 public:
  virtual ~ConsoleInput() = default;
  // Waits for a key (or the end of input) and empties what was typed.
  virtual void WaitForKey(const ShutdownRequest& shutdown) = 0;
  // Sleeps for the time given, returning early on a shut-down request.
  virtual void Pause(int milliseconds, const ShutdownRequest& shutdown) = 0;
};

// Standard input of a terminal, read without echo or line buffering while waiting.
class TerminalConsoleInput final : public ConsoleInput {
 public:
  void WaitForKey(const ShutdownRequest& shutdown) override;
  void Pause(int milliseconds, const ShutdownRequest& shutdown) override;
};

// For tests: records what was asked and returns at once.
class RecordingConsoleInput final : public ConsoleInput {
 public:
  void WaitForKey(const ShutdownRequest&) override { ++key_waits; }
  void Pause(int milliseconds, const ShutdownRequest&) override { paused_ms += milliseconds; }

  int key_waits = 0;
  long paused_ms = 0;
};

}  // namespace moltrane
