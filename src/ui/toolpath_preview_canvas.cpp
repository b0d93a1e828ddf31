#include "ui/toolpath_preview_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace moltrane {

namespace {

// Bit of each braille dot by its place in the cell, [row][column]: dots 1 2 3 7 down the left,
// 4 5 6 8 down the right.
constexpr std::uint8_t kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
// Code page 437: upper half block, lower half block, full block.
constexpr std::uint8_t kUpperHalf = 223, kLowerHalf = 220, kFullBlock = 219;
// Never more points on one arc than this, however far the view is zoomed in.
constexpr int kMostArcSteps = 4096;

// Axes count from 1; 0 stands for no axis and reads as 0.0, so a view lacking one still gets a
// coordinate.
double Coordinate(const AxisReals& at, int axis) { return axis == 0 ? 0.0 : at[static_cast<std::size_t>(axis - 1)]; }

// The part of the segment inside [low_x, high_x] x [low_y, high_y] (Liang and Barsky); false
// when none is.
bool Clip(double& x0, double& y0, double& x1, double& y1, double low_x, double low_y, double high_x, double high_y) {
  // The kept part runs from fraction t0 to t1 of the segment, narrowed edge by edge. With x from
  // -5 to 15 against 0 to 10, the low edge gives 5/20 = 0.25 and the high edge 15/20 = 0.75.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - low_x, high_x - x0, y0 - low_y, high_y - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge, so there is no crossing to divide for: the segment is either wholly
    // outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is copied because x0 and y0 are overwritten before x1 and y1 are worked out from it.
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

}  // namespace

AxisReals ArcPoint(const ToolpathMove& move, int step, int count) {
  // The last point is the move's own end, free of cosine rounding, so the next move joins on
  // exactly. A count of 0 also leaves here, before the division.
  if (step >= count) return move.end;
  const ToolpathArc& arc = move.arc;
  const double fraction = static_cast<double>(step) / count;
  AxisReals at{};
  // Every axis is interpolated evenly first; the two axes of the arc's plane are then replaced by
  // points on the circle.
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = move.start[i] + (move.end[i] - move.start[i]) * fraction;
  const double angle = arc.start_angle + arc.direction * arc.sweep * fraction;
  if (arc.first >= 1) at[static_cast<std::size_t>(arc.first - 1)] = arc.centre_first + arc.radius * std::cos(angle);
  if (arc.second >= 1) at[static_cast<std::size_t>(arc.second - 1)] = arc.centre_second + arc.radius * std::sin(angle);
  return at;
}

// extents_ takes its size from views_, which relies on views_ being declared before it in the
// class.
PreviewCanvas::PreviewCanvas(int columns, int rows, PreviewDots dots, std::vector<ToolpathView> views)
    : columns_(columns), rows_(rows), dots_(dots), views_(std::move(views)), extents_(views_.size()) {
  ink_.assign(static_cast<std::size_t>(DotsAcross() * DotsDown()), 0);
}

void PreviewCanvas::Start(std::size_t view, const PreviewFrame& frame) {
  view_ = view < views_.size() ? view : 0;
  frame_ = frame;
  std::fill(ink_.begin(), ink_.end(), std::uint8_t{0});
  std::fill(extents_.begin(), extents_.end(), ViewExtents{});
}

void PreviewCanvas::ToDots(const AxisReals& at, double& x, double& y) const {
  const ToolpathView& view = views_[view_];
  // The frame's centre lands mid-grid: with 160 dots across and a dot of 0.5, a point 10 units
  // right of centre gets x = 10 / 0.5 + 80 = 100. The vertical difference is reversed because dot
  // rows count downward.
  x = (Coordinate(at, view.horizontal) - frame_.centre_h) / frame_.dot + DotsAcross() / 2.0;
  y = (frame_.centre_v - Coordinate(at, view.vertical)) / frame_.dot + DotsDown() / 2.0;
}

void PreviewCanvas::Widen(const AxisReals& at) {
  for (std::size_t v = 0; v < views_.size(); ++v)
    extents_[v].Add(Coordinate(at, views_[v].horizontal), Coordinate(at, views_[v].vertical));
}

void PreviewCanvas::Dot(double x, double y, Ink ink) {
  const double fx = std::floor(x + 0.5), fy = std::floor(y + 0.5);
  // Compared while still doubles, since converting a value outside int's range is undefined.
  if (fx < 0 || fy < 0 || fx >= DotsAcross() || fy >= DotsDown()) return;
  std::uint8_t& dot = ink_[static_cast<std::size_t>(static_cast<int>(fy) * DotsAcross() + static_cast<int>(fx))];
  // Relies on Ink's order None, Rapid, Feed: a rapid drawn later cannot cover a feed.
  dot = std::max(dot, static_cast<std::uint8_t>(ink));
}

void PreviewCanvas::Line(double x0, double y0, double x1, double y1, Ink ink) {
  // Only the part near the grid is walked: a view zoomed far in stays as quick as any.
  if (!Clip(x0, y0, x1, y1, -1, -1, DotsAcross(), DotsDown())) return;
  // One step per dot along the longer side leaves no gaps. Coinciding ends give a count of 0 and a
  // single dot.
  const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
  const int count = static_cast<int>(steps);
  for (int i = 0; i <= count; ++i) {
    const double t = count == 0 ? 0 : static_cast<double>(i) / count;
    Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, ink);
  }
}

ResultCode PreviewCanvas::Take(const ToolpathMove& move, ProblemText&) {
  const Ink ink = move.kind == MoveKind::Rapid ? Ink::Rapid : Ink::Feed;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Widen(move.start);
  ToDots(move.start, x0, y0);
  if (!move.is_arc) {
    Widen(move.end);
    ToDots(move.end, x1, y1);
    Line(x0, y0, x1, y1, ink);
    return ResultCode::Ok;
  }
  // Chords within half a dot of the circle (a chord of angle a stands r a^2 / 8 off it), and
  // never fewer than 32 to a turn, so the extents hold the arc too.
  const double radius_dots = std::max(1.0, move.arc.radius / frame_.dot);
  // Solving r a^2 / 8 = 1/2 gives a = 2 / sqrt(r), hence sweep * sqrt(r) / 2 chords. A full turn
  // at 400 dots radius needs 62.8, so 63; at 50 dots the error asks for only 23 and the 32 per
  // turn decides.
  const double by_error = move.arc.sweep * std::sqrt(radius_dots) / 2;
  const double by_turn = move.arc.sweep / (std::numbers::pi / 16);
  const int count = std::clamp(static_cast<int>(std::ceil(std::max(by_error, by_turn))), 1, kMostArcSteps);
  for (int step = 1; step <= count; ++step) {
    const AxisReals at = ArcPoint(move, step, count);
    Widen(at);
    ToDots(at, x1, y1);
    Line(x0, y0, x1, y1, ink);
    x0 = x1;
    y0 = y1;
  }
  return ResultCode::Ok;
}

PreviewFrame PreviewCanvas::Fit(std::size_t view) const {
  PreviewFrame frame;
  if (view >= extents_.size() || !extents_[view].any) return frame;
  const ViewExtents& e = extents_[view];
  frame.centre_h = (e.min_h + e.max_h) / 2;
  frame.centre_v = (e.min_v + e.max_v) / 2;
  const double across = std::max(1, DotsAcross() - 2), down = std::max(1, DotsDown() - 2);
  // The larger of the two scales is taken so that both directions fit; a width of 79 units over
  // 158 usable dots asks for 0.5 per dot.
  frame.dot = std::max((e.max_h - e.min_h) / across, (e.max_v - e.min_v) / down);
  if (!(frame.dot > 0)) frame.dot = 1;  // a single point: any scale shows it
  return frame;
}

std::uint8_t PreviewCanvas::Pattern(int column, int row) const {
  if (dots_ == PreviewDots::Braille) {
    std::uint8_t bits = 0;
    // Cell (3, 2) covers dots 4 to 5 across and 4 to 7 down. The result holds just the eight dot
    // bits, 0 for an empty cell, without the U+2800 base of the braille characters.
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if (DotInk(2 * (column - 1) + dx, 4 * (row - 1) + dy) != Ink::None) bits |= kBrailleBit[dy][dx];
    return bits;
  }
  const bool upper = DotInk(column - 1, 2 * (row - 1)) != Ink::None;
  const bool lower = DotInk(column - 1, 2 * (row - 1) + 1) != Ink::None;
  return upper && lower ? kFullBlock : upper ? kUpperHalf : lower ? kLowerHalf : ' ';
}

Ink PreviewCanvas::CellInk(int column, int row) const {
  const int wide = dots_ == PreviewDots::Braille ? 2 : 1, high = dots_ == PreviewDots::Braille ? 4 : 2;
  Ink strongest = Ink::None;
  for (int dy = 0; dy < high; ++dy)
    for (int dx = 0; dx < wide; ++dx)
      strongest = std::max(strongest, DotInk(wide * (column - 1) + dx, high * (row - 1) + dy));
  return strongest;
}

bool PreviewCanvas::MarkOf(const AxisReals& at, int& column, int& row, std::uint8_t& pattern) const {
  double x = 0, y = 0;
  ToDots(at, x, y);
  x = std::floor(x + 0.5);
  y = std::floor(y + 0.5);
  // Rounds as Dot does, so a mark falls on the dot the same point would draw. Written as a negated
  // test, it also refuses NaN.
  if (!(x >= 0 && y >= 0 && x < DotsAcross() && y < DotsDown())) return false;
  const int dot_x = static_cast<int>(x), dot_y = static_cast<int>(y);
  if (dots_ == PreviewDots::Braille) {
    column = dot_x / 2 + 1;
    row = dot_y / 4 + 1;
    // The point's bit is added to the returned pattern only, and the grid stays as drawn. Dot (5,
    // 9) is in cell (3, 3) and adds bit [1][1], 0x10.
    pattern = static_cast<std::uint8_t>(Pattern(column, row) | kBrailleBit[dot_y % 4][dot_x % 2]);
  } else {
    column = dot_x + 1;
    row = dot_y / 2 + 1;
    pattern = kFullBlock;
  }
  return true;
}

}  // namespace moltrane
