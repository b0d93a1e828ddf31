/*
 * Paints a full-screen test page and reports each key or mouse event on it until Alt+X arrives.
 * Draw lays out the fixed parts once and has to come first, because Show afterwards rewrites only
 * the key, modifier, mouse and release rows. RunKeyCheck ties this to the event loop and turns a
 * shut-down request into the same Alt+X that the operator would press.
 */
#include "ui/key_check_screen.h"

#include <cstdio>

#include "tui/key_names.h"

namespace moltrane {

namespace {

using namespace colour;

constexpr std::uint8_t kBody = Attribute(kWhite, kBlue);
constexpr std::uint8_t kBar = Attribute(kBlack, kLightGrey);
constexpr std::uint8_t kBarKey = Attribute(kRed, kLightGrey);
constexpr std::uint8_t kGlyphs = Attribute(kLightGrey, kBlack);

constexpr int kKeyRow = 3, kModifierRow = 4, kMouseRow = 5, kReleaseRow = 6, kTerminalRow = 7;
// The tables take rows 10 to 17 and 20 to 23; moving one means checking that it still clears the
// next title and the bottom bar.
constexpr int kGlyphTitleRow = 9, kGlyphRow = 10;         // eight rows of 32 codes
constexpr int kColourTitleRow = 19, kColourRow = 20;      // four rows of four
constexpr int kGlyphColumn = 6;

constexpr const char* kColourNames[16] = {
    "Black",     "Blue",       "Green",      "Cyan",       "Red",           "Magenta", "Brown",  "Light grey",
    "Dark grey", "Light blue", "Light green", "Light cyan", "Light red", "Light magenta", "Yellow", "White"};

// Upper-case hexadecimal, zero-padded to at least `digits` places: Hex(32, 2) gives "20". The
// buffer holds seven digits and the terminator.
std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string ButtonName(MouseButton button) { return button == MouseButton::Left ? "Left" : "Right"; }

}  // namespace

KeyCheckScreen::KeyCheckScreen(TextScreen& screen, std::string terminal)
    : screen_(screen), terminal_(std::move(terminal)) {}

// The whole row is cleared first, so a shorter text leaves nothing of the longer one before it.
void KeyCheckScreen::Line(int row, const std::string& text) {
  screen_.Fill(1, row, kScreenColumns, row, ' ', kBody);
  screen_.Write(2, row, text, kBody);
}

void KeyCheckScreen::Draw() {
  screen_.HideCursor();
  screen_.Fill(1, 1, kScreenColumns, kScreenRows, ' ', kBody);
  screen_.Fill(1, 1, kScreenColumns, 1, ' ', kBar);
  screen_.Write(2, 1, "Moltrane key check: press keys, click the mouse", kBar);
  Line(kKeyRow, "Key: ");
  Line(kModifierRow, "Modifiers: ");
  Line(kMouseRow, "Mouse: ");
  Line(kReleaseRow, "Released: ");
  Line(kTerminalRow, "Terminal: " + terminal_);

  Line(kGlyphTitleRow, "Characters:");
  for (int line = 0; line < 8; ++line) {
    const int row = kGlyphRow + line;
    screen_.Write(2, row, Hex(static_cast<unsigned>(line * 32), 2), kBody);
    screen_.Fill(kGlyphColumn - 1, row, kGlyphColumn + 63, row, ' ', kGlyphs);
    for (int i = 0; i < 32; ++i)
      screen_.Put(kGlyphColumn + 2 * i, row, static_cast<std::uint8_t>(line * 32 + i), kGlyphs);
  }

  Line(kColourTitleRow, "Colours:");
  // Four a row: a swatch of full blocks in the colour on black, its number and its name.
  for (int c = 0; c < 16; ++c) {
    // Colour 6 lands in column 2 + 20 * 2 = 42 and row 20 + 1 = 21.
    const int column = 2 + 20 * (c % 4), row = kColourRow + c / 4;
    const auto colour = static_cast<std::uint8_t>(c);
    screen_.Fill(column, row, column + 1, row, 219, Attribute(colour, kBlack));
    // The extra blank before a one-digit number keeps the names aligned with those of 10 to 15.
    screen_.Write(column + 3, row, (c < 10 ? " " : "") + std::to_string(c) + " " + kColourNames[c], kBody);
  }

  screen_.Fill(1, kScreenRows, kScreenColumns, kScreenRows, ' ', kBar);
  screen_.Write(2, kScreenRows, "Alt+X", kBarKey);
  screen_.Write(8, kScreenRows, "Leave", kBar);
}

void KeyCheckScreen::ShowKey(const KeyEvent& key) {
  Line(kKeyRow, "Key: " + KeyName(key) + "  code: " + Hex(key.key, 4));
  // The bits are tested independently, so several names can appear together. Each brings its own
  // leading blank, which is why the label below ends at the colon.
  std::string held;
  if (key.modifiers & modifier::kShift) held += " Shift";
  if (key.modifiers & modifier::kCtrl) held += " Ctrl";
  if (key.modifiers & modifier::kAlt) held += " Alt";
  Line(kModifierRow, "Modifiers:" + (held.empty() ? std::string(" none") : held));
}

void KeyCheckScreen::ShowMouse(const MouseEvent& mouse) {
  const std::string where = ButtonName(mouse.button) + " at column " + std::to_string(mouse.column) + ", row " +
                            std::to_string(mouse.row);
  // Press and release have separate rows, so after a drag both positions can be read together.
  if (mouse.pressed) Line(kMouseRow, "Mouse: " + where);
  else Line(kReleaseRow, "Released: " + where);
}

// The kind is tested first because the key field is read only for events that are not from the
// mouse. Alt+X returns before ShowKey and so is not displayed.
bool KeyCheckScreen::Show(const Event& event) {
  if (event.kind == Event::Kind::Mouse) {
    ShowMouse(event.mouse);
    return true;
  }
  if (event.key.key == keys::kAltX) return false;
  ShowKey(event.key);
  return true;
}

void RunKeyCheck(EventLoop& loop, const ShutdownRequest& shutdown, const std::string& terminal) {
  KeyCheckScreen screen(loop.Screen(), terminal);
  screen.Draw();
  // A shut-down request (SIGTERM, SIGINT, SIGHUP) leaves as Alt+X does.
  const EventLoop::HandlerId idle = loop.AddIdleHandler([&] {
    if (shutdown.Requested()) loop.PushKey(keys::kAltX, modifier::kAlt);
  });
  // The request is tested before Next, so one that is already pending ends the loop without
  // waiting for an event.
  while (!shutdown.Requested() && screen.Show(loop.Next())) {
  }
  // Left in place, the handler would go on pushing Alt+X into the loop after this screen is gone.
  loop.Remove(idle);
  loop.Show();
}

}  // namespace moltrane
