#include "ui/status_display.h"

#include <algorithm>

#include "ui/desktop_fill.h"
#include "ui/status_lines.h"

namespace moltrane {

namespace {

using namespace colour;

constexpr std::uint8_t kWindowColour = Attribute(kWhite, kBlack);
constexpr std::uint8_t kStatusTextColour = Attribute(kWhite, kRed);
constexpr std::uint8_t kHorizontal = 196, kTopLeft = 218, kTopRight = 191;

// Rows of the window above the feed line besides the axes: the border and the spindle, coolant
// A and B, M01, block delete and tool lines.
constexpr int kRowsAboveFeed = 9;

}  // namespace

StatusDisplay::StatusDisplay(Machine& machine, EventLoop& loop, const Palette& palette)
    : machine_(machine), screen_(loop.Screen()), palette_(palette), monitor_(machine, loop, palette, *this) {}

int StatusDisplay::BottomRow() const {
  return machine_.config.AxisCount() + 13 + (GearTextShown(machine_) ? 1 : 0);
}

int StatusDisplay::FeedRow() const {
  return machine_.config.AxisCount() + kRowsAboveFeed + (GearTextShown(machine_) ? 1 : 0);
}

void StatusDisplay::Draw() {
  machine_.reporter.ui_active = true;
  DrawWindow();
  if (monitor_.Shown()) monitor_.Draw();
}

void StatusDisplay::Refresh() {
  if (!UiActive()) return;
  DrawWindow();
  if (monitor_.Shown()) monitor_.DrawPins();
}

void StatusDisplay::SetStatusText(const std::string& text) {
  status_text_ = text.substr(0, kMaxStatusText);
  if (UiActive()) DrawTopBorder();
}

void StatusDisplay::ShowAxisMoving(int axis, bool moving) {
  if (!UiActive() || axis < 1 || axis > machine_.config.AxisCount()) return;
  WriteLine(axis + 2, moving ? AxisMovingLine(machine_.config, axis) : AxisStatusLine(machine_, axis));
}

void StatusDisplay::ShowFeed() {
  if (!UiActive() || !machine_.config.Valid()) return;
  WriteLine(FeedRow(), FeedStatusLine(machine_.modal, machine_.config));
  WriteLine(FeedRow() + 2, OverrideStatusLine(machine_.modal));
}

void StatusDisplay::DrawWindow() {
  const int bottom = BottomRow();
  // A window shorter than the last one (fewer axes, the gear line gone) gives its rows back.
  if (drawn_bottom_ > bottom) FillDesktop(screen_, palette_, kLeft, bottom + 1, kRight, drawn_bottom_);
  drawn_bottom_ = bottom;
  screen_.Fill(kLeft + 1, kTop + 1, kRight - 1, bottom - 1, ' ', kWindowColour);
  screen_.Frame(kLeft, kTop, kRight, bottom, kWindowColour, false);
  DrawTopBorder();
  const std::vector<std::string> lines = StatusWindowLines(machine_);
  for (std::size_t i = 0; i < lines.size(); ++i) WriteLine(kTop + 1 + static_cast<int>(i), lines[i]);
}

void StatusDisplay::DrawTopBorder() {
  screen_.Put(kLeft, kTop, kTopLeft, kWindowColour);
  screen_.Fill(kLeft + 1, kTop, kRight - 1, kTop, kHorizontal, kWindowColour);
  screen_.Put(kRight, kTop, kTopRight, kWindowColour);
  // Centred between the text column and the right border; never over a corner.
  const std::string shown = status_text_.substr(0, kStatusTextWidth);
  const int column = kTextColumn + (kStatusTextWidth - static_cast<int>(shown.size())) / 2;
  screen_.Write(column, kTop, shown, kStatusTextColour);
}

void StatusDisplay::WriteLine(int row, const std::string& text) {
  screen_.Fill(kTextColumn, row, kTextColumn + kStatusTextWidth - 1, row, ' ', kWindowColour);
  screen_.Write(kTextColumn, row, std::string_view(text).substr(0, kStatusTextWidth), kWindowColour);
}

}  // namespace moltrane
