#pragma once
// The bell of the terminal the full-screen interface owns. While that interface is up, the
// speaker rings through it, so a bell goes out between the screen's own output and never in the
// middle of an escape sequence.
namespace moltrane {

class TerminalBell {
 public:
  virtual ~TerminalBell() = default;
  virtual void Ring() = 0;
};

}  // namespace moltrane
