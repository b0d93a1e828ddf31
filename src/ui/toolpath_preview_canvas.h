#pragma once
// The picture of the toolpath preview: a fixed grid of dots over the cells of the preview's
// window, into which moves are drawn as they stream out of a dry pass of the program. A dot is
// empty, rapid or feed (a feed wins over a rapid); a cell shows its dots as a braille pattern
// (2 x 4 dots) or, without Unicode, as code page 437 half blocks (1 x 2 dots). Dots are square
// on a terminal whose cells are twice as high as wide, so a circle stays round.
//
// The frame says what part of the plane the grid shows: its centre and the size of one dot, in
// machine coordinates. Whatever the frame, every move also widens the extents of every view,
// so one pass both draws the current view and learns how to fit any of them. Memory is the grid
// and nothing more, however long the program.
#include <cstdint>
#include <vector>

#include "run/svg_view.h"
#include "run/toolpath_move.h"
#include "run/toolpath_views.h"

namespace moltrane {

enum class PreviewDots : std::uint8_t { Braille, Blocks };
enum class Ink : std::uint8_t { None, Rapid, Feed };

struct PreviewFrame {
  double centre_h = 0, centre_v = 0;
  double dot = 1;  // the size of one dot, native units
};

class PreviewCanvas final : public ToolpathSink {
 public:
  // `views`: one at least (ToolpathViews gives the top view on every machine).
  PreviewCanvas(int columns, int rows, PreviewDots dots, std::vector<ToolpathView> views);

  // Clears the grid and the extents; the moves that follow draw `view` in `frame`.
  void Start(std::size_t view, const PreviewFrame& frame);
  ResultCode Take(const ToolpathMove& move, ProblemText& problem) override;

  // The frame that shows all of the view's extents, centred, with a dot to spare at each edge.
  PreviewFrame Fit(std::size_t view) const;

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  PreviewDots Dots() const { return dots_; }
  const std::vector<ToolpathView>& Views() const { return views_; }
  const ViewExtents& Extents(std::size_t view) const { return extents_[view]; }

  // Cell (1-based within the grid): its braille pattern or code page 437 block character, and
  // the strongest ink among its dots.
  std::uint8_t Pattern(int column, int row) const;
  Ink CellInk(int column, int row) const;
  // The cell (1-based) a point of the current view falls in and what it shows as a mark: its
  // pattern with the point's own dot added, or a full block; false outside the grid.
  bool MarkOf(const AxisReals& at, int& column, int& row, std::uint8_t& pattern) const;

 private:
  int DotsAcross() const { return columns_ * (dots_ == PreviewDots::Braille ? 2 : 1); }
  int DotsDown() const { return rows_ * (dots_ == PreviewDots::Braille ? 4 : 2); }
  // A point of the view in dot coordinates (x right, y down), dot (i, j) at (i, j): the grid's
  // top left dot is (0, 0).
  void ToDots(const AxisReals& at, double& x, double& y) const;
  void Line(double x0, double y0, double x1, double y1, Ink ink);
  void Dot(double x, double y, Ink ink);
  Ink DotInk(int x, int y) const { return static_cast<Ink>(ink_[static_cast<std::size_t>(y * DotsAcross() + x)]); }
  void Widen(const AxisReals& at);

  int columns_, rows_;
  PreviewDots dots_;
  std::vector<ToolpathView> views_;
  std::vector<ViewExtents> extents_;
  std::size_t view_ = 0;
  PreviewFrame frame_;
  std::vector<std::uint8_t> ink_;  // one Ink per dot
};

// Point `step` of an arc move cut into `count` equal turns: its start at 0, its end at `count`,
// every axis included (the helix axis, and any other, rising evenly along the way).
AxisReals ArcPoint(const ToolpathMove& move, int step, int count);

}  // namespace moltrane
