#pragma once
// The terminal the program runs in, through the ncursesw terminal database: the text screen at
// the top left of the terminal, keys and mouse reports read as raw bytes and decoded here (so
// Ctrl+S, Ctrl+Q, Ctrl+C, Ctrl+Z and Ctrl+\ arrive as keys). A terminal smaller than the screen
// shows only two centred lines saying so; the program runs on behind them, keys included, and
// the screen is drawn in full again once the terminal is large enough.
//
// Drawing never blocks: a flush sends what the terminal takes at once and keeps the rest for
// the next flush; the screen's changes wait meanwhile and go out as one later. A read that does
// not wait (a poll of the core) takes any input that begins with Esc and is no complete key as
// Esc (see key_decoder.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tui/key_decoder.h"
#include "tui/screen_painter.h"
#include "platform/terminal_bell.h"
#include "tui/terminal.h"
#include "tui/terminal_capabilities.h"
#include "tui/tty_system.h"

namespace moltrane {

class NcursesTerminal final : public Terminal, public TerminalBell {
 public:
  // The controlling terminal, described by TERM and the locale; null with `problem` set when
  // there is none the screen can be shown on.
  static std::unique_ptr<NcursesTerminal> Open(std::string& problem);

  // Over any system (tests). Takes the terminal over at once.
  NcursesTerminal(std::unique_ptr<TtySystem> system, const TerminalCapabilities& caps, bool utf8);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Flush(TextScreen& screen) override;
  std::optional<Event> Read(int timeout_ms) override;
  std::uint64_t NowMs() const override { return system_->NowMs(); }
  void Bell() override;
  // In a UTF-8 locale.
  bool ShowsUnicode() const override { return painter_.Utf8(); }
  // The speaker's bell, sent between the screen's own output.
  void Ring() override { Bell(); }

  // False on a terminal without colours: the toolkit then uses its monochrome palette.
  bool HasColours() const { return painter_.Depth() != ColourDepth::None; }
  bool TooSmall() const { return too_small_; }
  // Bytes produced and not yet taken by the terminal.
  std::size_t Waiting() const { return out_.size() - sent_; }
  // The terminal type, its colours and its character set, for the operator's terminal check.
  std::string Description() const;
  bool Lost() const override { return lost_; }

 private:
  void CheckSize();
  // Sends what waits; true when nothing is left.
  bool Send();
  void TakeInput();
  bool Shown(const Event& event) const;

  std::unique_ptr<TtySystem> system_;
  TerminalCapabilities caps_;
  ScreenPainter painter_;
  KeyDecoder decoder_;
  std::string out_;
  std::size_t sent_ = 0;
  int columns_ = kScreenColumns, rows_ = kScreenRows;
  bool too_small_ = false;
  bool message_shown_ = false;
  bool redraw_ = true;
  bool lost_ = false;  // the terminal went away: nothing more is written or read
};

}  // namespace moltrane
