#pragma once
// The status window: a fixed column at the right of the desktop (columns 58 to 80 from row 2)
// with the run-state text in its top border, the axis positions and every mode the operator
// watches, and the port monitor strip along the bottom rows that it owns. The core brings it up
// to date through StatusRefresh; the desktop draws it whole.
#include <cstdint>
#include <string>

#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "ui/port_monitor.h"
#include "ui/desktop.h"
#include "ui/screen_operator.h"
#include "ui/status_text.h"

namespace moltrane {

// The status refresh the core asks for, and the status column the desktop draws.
class StatusDisplay final : public StatusRefresh, public DesktopStatus, public StatusText {
 public:
  static constexpr int kLeft = 58, kRight = 80, kTop = 2;
  static constexpr int kTextColumn = 59;
  static constexpr std::size_t kMaxStatusText = 255;

  StatusDisplay(Machine& machine, EventLoop& loop, const Palette& palette);

  // The whole window (and the port monitor when shown); the interface counts as up from now on.
  void Draw() override;
  // Draw again, once the interface is up; nothing before.
  void Refresh() override;
  // The run-state text ("STOPPED" at start), redrawn in the top border.
  void SetStatusText(const std::string& text) override;
  const std::string& StatusText() const { return status_text_; }
  // Rewrites only the line of axis 1..NumberOfAxes: " X: In Motion..." while it moves.
  void ShowAxisMoving(int axis, bool moving);
  // Rewrites only the feed and override lines.
  void ShowFeed();
  // The bottom border's row: NumberOfAxes + 13, one more with a gear text.
  int BottomRow() const;

  PortMonitor& Monitor() { return monitor_; }
  void BlockStarting() override { monitor_.BlockStarting(); }
  void SayStarting() override { monitor_.SayStarting(); }

 private:
  bool UiActive() const { return machine_.reporter.ui_active; }
  void DrawWindow();
  void DrawTopBorder();
  void WriteLine(int row, const std::string& text);
  int FeedRow() const;

  Machine& machine_;
  TextScreen& screen_;
  const Palette& palette_;
  std::string status_text_ = "STOPPED";
  int drawn_bottom_ = 0;  // the bottom row last drawn, so a shorter window gives rows back
  PortMonitor monitor_;
};

}  // namespace moltrane
