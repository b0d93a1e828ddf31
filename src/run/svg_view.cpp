#include "run/svg_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace moltrane {
namespace {

constexpr double kQuarter = std::numbers::pi / 2;
// Few enough commands that a line of the body stays short, many enough that the element's own
// text is a small part of it.
constexpr int kCommandsPerElement = 100;

bool FullCircle(const ToolpathArc& arc) { return arc.sweep >= 2 * std::numbers::pi - 1e-9; }

}  // namespace

void ViewExtents::Add(double h, double v) {
  if (!any) {
    min_h = max_h = h;
    min_v = max_v = v;
    any = true;
    return;
  }
  min_h = std::min(min_h, h);
  max_h = std::max(max_h, h);
  min_v = std::min(min_v, v);
  max_v = std::max(max_v, v);
}

double MoveDepth(const ToolpathMove& move, int axis) {
  const auto i = static_cast<std::size_t>(axis - 1);
  return std::min(move.start[i], move.end[i]);
}

std::string PathNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::size_t end = std::strlen(text);
  while (end > 0 && text[end - 1] == '0') --end;
  if (end > 0 && text[end - 1] == '.') --end;
  text[end] = '\0';
  if (std::strcmp(text, "-0") == 0) return "0";
  return text;
}

SvgView::SvgView(std::string title, int horizontal, int vertical, int depth, std::FILE* body)
    : title_(std::move(title)), h_(horizontal), v_(vertical), depth_(depth), body_(body) {}

double SvgView::Coordinate(const AxisReals& at, int axis) const {
  return axis == 0 ? 0.0 : at[static_cast<std::size_t>(axis - 1)];
}

void SvgView::Write(const char* text) {
  std::fputs(text, body_);
  bytes_ += std::strlen(text);
}

void SvgView::Begin(Style style, double depth, double h, double v) {
  Write(style == Style::Rapid ? "<path class=\"r\" d=\"M" : ("<path class=\"f\" stroke=\"#z=" + PathNumber(depth) +
                                                             "\" d=\"M").c_str());
  Write((PathNumber(h) + " " + PathNumber(v)).c_str());
  style_ = style;
  style_depth_ = depth;
  commands_ = 0;
  pen_h_ = h;
  pen_v_ = v;
}

void SvgView::To(double h, double v) {
  if (probing_) {
    probe_changed_ = pixels_->Line(pen_h_, pen_v_, h, v, probe_rapid_, probe_depth_) || probe_changed_;
  } else {
    Write((" L" + PathNumber(h) + " " + PathNumber(v)).c_str());
    ++commands_;
  }
  extents_.Add(h, v);
  pen_h_ = h;
  pen_v_ = v;
}

bool SvgView::End() {
  if (style_ != Style::None) Write("\"/>\n");
  style_ = Style::None;
  return !std::ferror(body_);
}

void SvgView::DrawPixelsOnce(double cell, double depth_low, double depth_high) {
  // A view that shows the depth axis draws each depth apart; the top view tells them by colour.
  const bool banded = depth_ != 0 && depth_ != h_ && depth_ != v_;
  pixels_ = std::make_unique<DrawnPixels>(cell, extents_.min_h, extents_.max_h, extents_.min_v, extents_.max_v,
                                          banded, depth_low, depth_high, cell);
}

void SvgView::CoarserPixels() {
  if (pixels_) pixels_->Coarser();
}

// Runs the move's geometry against the drawn pixels, marking them and the extents, writing
// nothing: true when it drew a pixel not yet drawn so.
bool SvgView::AddsPixels(const ToolpathMove& move, Style style, double depth) {
  const double pen_h = pen_h_, pen_v = pen_v_;
  probing_ = true;
  probe_rapid_ = style == Style::Rapid;
  probe_depth_ = depth;
  probe_changed_ = false;
  pen_h_ = Coordinate(move.start, h_);
  pen_v_ = Coordinate(move.start, v_);
  extents_.Add(pen_h_, pen_v_);
  Trace(move);
  probing_ = false;
  pen_h_ = pen_h;
  pen_v_ = pen_v;
  return probe_changed_;
}

void SvgView::Trace(const ToolpathMove& move) {
  if (!move.is_arc) {
    To(Coordinate(move.end, h_), Coordinate(move.end, v_));
  } else if (move.arc.first == h_ && move.arc.second == v_) {
    ArcInPlane(move, true);
  } else if (move.arc.first == v_ && move.arc.second == h_) {
    ArcInPlane(move, false);
  } else {
    ArcSeenEdgeOn(move);
  }
}

bool SvgView::Add(const ToolpathMove& move, double depth_tolerance) {
  const Style style = move.kind == MoveKind::Rapid ? Style::Rapid : Style::Feed;
  const double depth = depth_ == 0 ? 0.0 : MoveDepth(move, depth_);
  if (pixels_ && !AddsPixels(move, style, depth)) return true;
  const double h = Coordinate(move.start, h_), v = Coordinate(move.start, v_);
  const bool same_style =
      style == style_ && (style == Style::Rapid || std::fabs(depth - style_depth_) <= depth_tolerance);
  if (!same_style || commands_ >= kCommandsPerElement) {
    End();
    Begin(style, depth, h, v);
  } else if (h != pen_h_ || v != pen_v_) {
    Write((" M" + PathNumber(h) + " " + PathNumber(v)).c_str());
    pen_h_ = h;
    pen_v_ = v;
    ++commands_;
  }
  extents_.Add(h, v);
  Trace(move);
  return !std::ferror(body_);
}

// The view's axes are the arc's plane: an SVG arc. Angles run from the plane's first axis to its
// second; when the view has them the other way round, the arc turns the other way in it. The
// path data is in the program's own axes (up is positive), and the picture flips it for the
// screen, so counter-clockwise is SVG's positive sweep.
void SvgView::ArcInPlane(const ToolpathMove& move, bool same_orientation) {
  const ToolpathArc& arc = move.arc;
  const int sweep_flag = (arc.direction > 0) == same_orientation ? 1 : 0;
  const auto point = [&](double angle, double& h, double& v) {
    const double first = arc.centre_first + arc.radius * std::cos(angle);
    const double second = arc.centre_second + arc.radius * std::sin(angle);
    h = same_orientation ? first : second;
    v = same_orientation ? second : first;
  };
  const std::string r = PathNumber(arc.radius);
  // The points where the circle is widest in the view, for the extents.
  const double end_angle = arc.start_angle + arc.direction * arc.sweep;
  for (double k = std::ceil(std::min(arc.start_angle, end_angle) / kQuarter);
       k * kQuarter <= std::max(arc.start_angle, end_angle); ++k) {
    double h = 0, v = 0;
    point(k * kQuarter, h, v);
    extents_.Add(h, v);
  }
  const double end_h = Coordinate(move.end, h_), end_v = Coordinate(move.end, v_);
  if (probing_) {
    // Chords that stay within half a pixel of the circle, from the start to the end the move
    // list gives.
    const double half_cell = 0.5 * pixels_->Cell();
    const double chord_angle = 2 * std::acos(std::max(-1.0, 1 - half_cell / std::max(arc.radius, half_cell)));
    const double pieces = std::clamp(std::ceil(arc.sweep / chord_angle), 4.0, 65536.0);
    for (double k = 1; k < pieces; ++k) {
      double h = 0, v = 0;
      point(arc.start_angle + arc.direction * arc.sweep * (k / pieces), h, v);
      To(h, v);
    }
    To(end_h, end_v);
    return;
  }
  const std::string flags = " 0 " + std::string(FullCircle(arc) || arc.sweep <= std::numbers::pi ? "0 " : "1 ") +
                            std::to_string(sweep_flag) + " ";
  if (FullCircle(arc)) {  // an SVG arc cannot end where it starts: two halves
    double h = 0, v = 0;
    point(arc.start_angle + arc.direction * std::numbers::pi, h, v);
    Write((" A" + r + " " + r + flags + PathNumber(h) + " " + PathNumber(v)).c_str());
    ++commands_;
  }
  Write((" A" + r + " " + r + flags + PathNumber(end_h) + " " + PathNumber(end_v)).c_str());
  extents_.Add(end_h, end_v);
  pen_h_ = end_h;
  pen_v_ = end_v;
  ++commands_;
}

// A view across the arc's plane sees it as a line along the axis it shares with the plane,
// running to the circle's widest points and back: exact with a point at every quarter the arc
// crosses. A helix seen from the side is a wave: points at every sixteenth of a turn.
void SvgView::ArcSeenEdgeOn(const ToolpathMove& move) {
  const ToolpathArc& arc = move.arc;
  const bool helix_seen = arc.helix != 0 && arc.third != 0 && (arc.third == h_ || arc.third == v_);
  const double step = helix_seen ? std::numbers::pi / 8 : kQuarter;
  const auto at = [&](int axis, double angle, double fraction) {
    if (axis == 0) return 0.0;
    if (axis == arc.first) return arc.centre_first + arc.radius * std::cos(angle);
    if (axis == arc.second) return arc.centre_second + arc.radius * std::sin(angle);
    if (axis == arc.third) return Coordinate(move.start, axis) + arc.helix * fraction;
    return Coordinate(move.start, axis);
  };
  const int d = arc.direction;
  // The first multiple of the step beyond the start, the way the arc turns.
  double k = d > 0 ? std::floor(arc.start_angle / step) + 1 : std::ceil(arc.start_angle / step) - 1;
  for (;; k += d) {
    const double angle = k * step;
    const double travelled = d * (angle - arc.start_angle);
    if (travelled >= arc.sweep - 1e-9) break;
    const double fraction = travelled / arc.sweep;
    To(at(h_, angle, fraction), at(v_, angle, fraction));
  }
  To(Coordinate(move.end, h_), Coordinate(move.end, v_));
}

}  // namespace moltrane
