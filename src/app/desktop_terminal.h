#pragma once
// The terminal of the desktop: the terminal backend, given up while another program (the
// operator's shell) needs the terminal as a plain line terminal, and taken again afterwards.
// The toolkit, the shell and the speaker all hold this one object.
#include <chrono>
#include <memory>
#include <string>

#include "platform/terminal_bell.h"
#include "tui/full_screen.h"
#include "tui/ncurses_terminal.h"
#include "tui/terminal.h"
#include "ui/desktop_session.h"

namespace moltrane {

class DesktopScreenTerminal final : public Terminal, public FullScreen, public DesktopTerminal, public TerminalBell {
 public:
  // False with `problem` set when no terminal the screen can be shown on is there.
  bool Open(std::string& problem) {
    terminal_ = NcursesTerminal::Open(problem);
    return terminal_ != nullptr;
  }

  void Flush(TextScreen& screen) override {
    if (terminal_) terminal_->Flush(screen);
  }
  std::optional<Event> Read(int timeout_ms) override { return terminal_ ? terminal_->Read(timeout_ms) : std::nullopt; }
  bool Lost() const override { return terminal_ && terminal_->Lost(); }
  std::uint64_t NowMs() const override {
    if (terminal_) return terminal_->NowMs();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void Bell() override {
    if (terminal_) terminal_->Bell();
  }
  void Ring() override { Bell(); }
  bool ShowsUnicode() const override { return terminal_ && terminal_->ShowsUnicode(); }

  // The backend restores the terminal as it found it when it goes; the screen is then cleared.
  void Leave() override {
    terminal_.reset();
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
  }
  void Resume() override {
    std::string problem;
    terminal_ = NcursesTerminal::Open(problem);
  }

  bool HasColours() const override { return terminal_ && terminal_->HasColours(); }
  // Mouse reports are part of the backend's full-screen mode: on while it is open.
  void SetMouseReporting(bool) override {}
  void LeaveFullScreen() override { terminal_.reset(); }

 private:
  std::unique_ptr<NcursesTerminal> terminal_;
};

}  // namespace moltrane
