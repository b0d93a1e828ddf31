#pragma once
// The toolpath preview: a window over the desktop with the picture of the open program's
// toolpath (PreviewCanvas), drawn from a dry pass of the program. The moves of the opening pass
// are kept when they fit in a fixed budget (PreviewMoves), and the picture is drawn again from
// them when it changes; a longer program is run again for each picture, so memory stays
// bounded however long the program is. Preview again runs the program as it is then.
//
// It opens fitted to the whole toolpath in the top view; + and - zoom in and out about the
// window's centre, the arrows pan by a quarter of the window, F toggles between the top and the
// side view (when the machine has one) fitted anew, Esc closes it. The title names the view and
// the program; the bottom row says where a pass stopped short of the program end, or the keys.
// Esc during a pass stops it: a redrawn picture shows what was drawn up to there, and Esc while
// the opening pass learns the extents leaves the window closed.
//
// While it is open it marks the machine position (a cell in the mark's colours, with the dot
// of the position set), from the position when it opened and, during a run, after every block.
#include <functional>
#include <memory>
#include <string>

#include "config/machine_config.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/window_stack.h"
#include "ui/run_position_watch.h"
#include "ui/toolpath_preview_canvas.h"
#include "ui/toolpath_preview_moves.h"
#include "ui/toolpath_preview_pass.h"

namespace moltrane {

class ToolpathPreview final : public Window, public RunPositionWatch {
 public:
  // Over the edit window's place and the run window's, the status column left visible.
  static constexpr Rect kBounds{1, 2, 57, 23};

  struct Parts {
    EventLoop& loop;
    const Palette& palette;
    WindowStack& windows;
    const MachineConfig& config;
    const MachineState& state;
  };
  // Runs the program dry from its start into the sink.
  using Pass = std::function<PreviewOutcome(ToolpathSink& sink)>;

  // `kept_bytes`: the budget of the opening pass's moves kept for the pictures after it.
  explicit ToolpathPreview(const Parts& parts, const Rect& bounds = kBounds,
                           std::size_t kept_bytes = PreviewMoves::kBudgetBytes);

  // Opens the window (or brings it to the front) with the picture of the program named
  // `program`, which `pass` runs: top view, fitted; braille dots on a Unicode terminal, half
  // blocks otherwise.
  void Show(const std::string& program, Pass pass);
  HandlerResult Handle(const Event& event) override;
  void BlockDone(const AxisReals& machine_position) override;

  // The picture as last drawn; null before the first Show.
  const PreviewCanvas* Canvas() const { return canvas_.get(); }
  const PreviewFrame& Frame() const { return frame_; }
  // How the last pass ended.
  const PreviewOutcome& Outcome() const { return outcome_; }
  // Passes run since the window was built: the opening one of each Show, and one for each
  // picture after it when the moves were not kept.
  long Passes() const { return passes_; }
  // The cell (screen position) of the mark; false when it lies outside the picture.
  bool MarkCell(int& column, int& row) const;

  // The colours of the picture.
  std::uint8_t FeedColour() const;
  std::uint8_t RapidColour() const;
  std::uint8_t MarkColour() const;

 protected:
  void DrawInside(TextScreen& screen, const Palette& palette) const override;

 private:
  void Draw();
  void Redraw();
  std::string ViewTitle() const;

  PreviewOutcome RunPass(ToolpathSink& sink);

  Parts p_;
  std::size_t kept_bytes_;
  Pass pass_;
  std::unique_ptr<PreviewMoves> kept_;  // the opening pass's moves, when they all fit
  PreviewOutcome kept_outcome_;
  long passes_ = 0;
  std::string program_;
  std::unique_ptr<PreviewCanvas> canvas_;
  std::size_t view_ = 0;
  PreviewFrame frame_;
  PreviewOutcome outcome_;
  AxisReals mark_{};
};

// "Top view (XY): NAME" as the title shows it, blanks around.
std::string PreviewTitle(const std::string& view, const std::string& program);
// The bottom row's text: the keys, or where the pass stopped.
std::string PreviewStatusText(const PreviewOutcome& outcome);

}  // namespace moltrane
