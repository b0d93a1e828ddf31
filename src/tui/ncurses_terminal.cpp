/*
 * Runs the text screen in a terminal, with one byte buffer for output and one decoder for input.
 * Flush has the painter append the changes to out_, Send pushes out what the terminal takes, and
 * sent_ marks how far it got. Read feeds raw bytes to the decoder and returns the first event that
 * passes Shown, or nothing when the time is up. Both look for a resize, which only sets flags for
 * the next Flush to act on. Once lost_ is set, waiting output is dropped and no input is read.
 */
#include "tui/ncurses_terminal.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace moltrane {

namespace {

constexpr std::size_t kReadChunk = 256;

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) encodes text in UTF-8; the program's own
// locale is left as it is.
bool LocaleIsUtf8() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const char* codeset = nl_langinfo_l(CODESET, locale);
  const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  freelocale(locale);
  return utf8;
}

}  // namespace

std::unique_ptr<NcursesTerminal> NcursesTerminal::Open(std::string& problem) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    problem = "TERM does not name the terminal type.";
    return nullptr;
  }
  const std::optional<TerminalCapabilities> caps = LoadCapabilities(term, problem);
  if (!caps) return nullptr;
  std::unique_ptr<TtySystem> system = OpenControllingTerminal(problem);
  if (!system) return nullptr;
  auto terminal = std::make_unique<NcursesTerminal>(std::move(system), *caps, LocaleIsUtf8());
  if (terminal->lost_) {
    problem = "The terminal could not be switched to raw input.";
    return nullptr;
  }
  return terminal;
}

NcursesTerminal::NcursesTerminal(std::unique_ptr<TtySystem> system, const TerminalCapabilities& caps, bool utf8)
    : system_(std::move(system)), caps_(caps), painter_(caps, utf8), decoder_(FamilyOfTerm(caps.name), utf8) {
  // The bytes of End depend only on the capabilities and the character set, not on what was drawn,
  // so they can be handed over before the first output.
  if (!system_->Enter(painter_.End())) {
    lost_ = true;
    return;
  }
  out_ = painter_.Begin();
  int columns = 0, rows = 0;
  // If the size cannot be read, the default 80 x 25 stays and the terminal counts as large enough.
  if (system_->Size(columns, rows)) {
    columns_ = columns;
    rows_ = rows;
  }
  too_small_ = columns_ < kScreenColumns || rows_ < kScreenRows;
  Send();
}

NcursesTerminal::~NcursesTerminal() {
  // What waits goes first, so the terminal ends no sequence half-way before the restore.
  system_->Leave(std::string_view(out_).substr(sent_));
}

void NcursesTerminal::CheckSize() {
  if (!system_->TakeResized()) return;
  int columns = 0, rows = 0;
  if (!system_->Size(columns, rows) || (columns == columns_ && rows == rows_)) return;
  columns_ = columns;
  rows_ = rows;
  too_small_ = columns_ < kScreenColumns || rows_ < kScreenRows;
  // A terminal keeps or loses what it showed as it likes on a resize: draw again in full.
  message_shown_ = false;
  redraw_ = true;
}

// A partial write leaves the rest for a later call. A negative result sets lost_; the buffer is
// then dropped and the result is true, since nothing is left to wait for.
bool NcursesTerminal::Send() {
  while (sent_ < out_.size() && !lost_) {
    const long n = system_->Write(out_.data() + sent_, out_.size() - sent_);
    if (n > 0) sent_ += static_cast<std::size_t>(n);
    else if (n == 0) break;
    else lost_ = true;
  }
  if (lost_ || sent_ == out_.size()) {
    out_.clear();
    sent_ = 0;
    return true;
  }
  return false;
}

void NcursesTerminal::Flush(TextScreen& screen) {
  if (lost_) {
    screen.ClearDamage();
    return;
  }
  CheckSize();
  // The terminal has not taken the last flush yet: the changes wait in the screen's damage.
  if (!Send()) return;
  if (too_small_) {
    if (!message_shown_) painter_.TooSmallMessage(columns_, rows_, out_);
    message_shown_ = true;
    // Keeps a full repaint pending, so the first Flush on a large enough terminal wipes the
    // message.
    redraw_ = true;
  } else {
    if (redraw_) {
      painter_.Clear(out_);
      // The clear wiped undamaged cells too, so they must be painted again.
      screen.DamageAll();
      redraw_ = false;
    }
    painter_.Paint(screen, out_);
  }
  // The changes are now in out_ or covered by the pending redraw, so none is lost if Send gets
  // only part of them out.
  screen.ClearDamage();
  Send();
}

void NcursesTerminal::Bell() {
  // Goes behind the waiting bytes, so the bell cannot land inside a half-sent sequence.
  out_ += caps_.bell.empty() ? std::string("\a") : caps_.bell;
  Send();
}

void NcursesTerminal::TakeInput() {
  char buffer[kReadChunk];
  while (!lost_) {
    const long n = system_->Read(buffer, sizeof buffer);
    if (n < 0) lost_ = true;
    if (n <= 0) break;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), system_->NowMs());
  }
}

bool NcursesTerminal::Shown(const Event& event) const {
  if (event.kind != Event::Kind::Mouse) return true;
  // A click on the message of a small terminal, or beside the screen, is on nothing.
  return !too_small_ && event.mouse.column >= 1 && event.mouse.column <= kScreenColumns && event.mouse.row >= 1 &&
         event.mouse.row <= kScreenRows;
}

std::optional<Event> NcursesTerminal::Read(int timeout_ms) {
  const bool poll = timeout_ms <= 0;
  const std::uint64_t start = system_->NowMs();
  for (;;) {
    TakeInput();
    CheckSize();
    const std::uint64_t now = system_->NowMs();
    while (const std::optional<Event> event = decoder_.Next(now, poll))
      if (Shown(*event)) return event;
    const std::uint64_t waited = now - start;
    if (poll || waited >= static_cast<std::uint64_t>(timeout_ms)) return std::nullopt;
    // Here waited is below timeout_ms, so the cast fits. With 100 ms asked and 30 gone, 70 remain;
    // a decoder deadline in 20 ms cuts that to 20, and one due now still waits 1 ms.
    int wait = timeout_ms - static_cast<int>(waited);
    if (const int due = decoder_.MsUntilDue(now); due >= 0) wait = std::min(wait, std::max(due, 1));
    const InputWait result = system_->WaitForInput(wait);
    if (result == InputWait::Interrupted) return std::nullopt;  // the caller looks at the signal first
    if (result == InputWait::HungUp) lost_ = true;
  }
}

std::string NcursesTerminal::Description() const {
  std::string text = caps_.name + ", ";
  switch (painter_.Depth()) {
    case ColourDepth::Sixteen: text += "16 colours"; break;
    case ColourDepth::Eight: text += "8 colours, bright as bold"; break;
    case ColourDepth::None: text += "no colours"; break;
  }
  text += painter_.Utf8() ? ", UTF-8" : ", line drawing";
  if (lost_) text += ", gone";
  return text;
}

}  // namespace moltrane
