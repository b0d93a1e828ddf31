#pragma once
// One view of the toolpath picture: the moves projected on two axes (horizontal, vertical),
// written as SVG path data in the program's units to a file of its own while the run goes on,
// with the extents of what it drew. Consecutive moves of one style share a path element: rapids,
// and feeds at one depth (MoveDepth within the merge tolerance), so that a long program
// gives few elements. A feed element carries its depth as a placeholder colour, "#z=DEPTH",
// that the picture replaces once the whole range of depths is known.
//
// Once the drawing has grown large the view may be told to draw each pixel once: from then on a
// move that runs only over pixels already drawn so (DrawnPixels) is not written, though it still
// counts for the extents.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "run/drawn_pixels.h"
#include "run/toolpath_move.h"

namespace moltrane {

struct ViewExtents {
  bool any = false;
  double min_h = 0, max_h = 0, min_v = 0, max_v = 0;
  void Add(double h, double v);
};

class SvgView {
 public:
  // Axis numbers 1-based; 0 for none (its coordinate is drawn as 0). `body` is written to and
  // stays owned by the caller.
  SvgView(std::string title, int horizontal, int vertical, int depth, std::FILE* body);

  // Writes the move's path data; false when a write failed.
  bool Add(const ToolpathMove& move, double depth_tolerance);
  // Closes the open element; false when a write failed.
  bool End();
  // From now on, moves over pixels of side `cell` that are all drawn already are left out; the
  // feeds' depths seen so far run from `depth_low` to `depth_high`.
  void DrawPixelsOnce(double cell, double depth_low, double depth_high);
  // Pixels of twice the side (after DrawPixelsOnce).
  void CoarserPixels();

  const std::string& Title() const { return title_; }
  int Horizontal() const { return h_; }
  int Vertical() const { return v_; }
  const ViewExtents& Extents() const { return extents_; }
  std::FILE* Body() const { return body_; }
  std::uint64_t BytesWritten() const { return bytes_; }

 private:
  enum class Style : std::uint8_t { None, Rapid, Feed };
  double Coordinate(const AxisReals& at, int axis) const;
  void Begin(Style style, double depth, double h, double v);
  bool AddsPixels(const ToolpathMove& move, Style style, double depth);
  void Trace(const ToolpathMove& move);
  void To(double h, double v);
  void ArcInPlane(const ToolpathMove& move, bool same_orientation);
  void ArcSeenEdgeOn(const ToolpathMove& move);
  void Write(const char* text);

  std::string title_;
  int h_, v_, depth_;
  std::FILE* body_;
  std::uint64_t bytes_ = 0;
  ViewExtents extents_;
  Style style_ = Style::None;
  double style_depth_ = 0;
  int commands_ = 0;  // in the open element
  double pen_h_ = 0, pen_v_ = 0;
  std::unique_ptr<DrawnPixels> pixels_;
  // While a move is tried against the drawn pixels: nothing is written, the pieces are marked.
  bool probing_ = false, probe_rapid_ = false, probe_changed_ = false;
  double probe_depth_ = 0;
};

// The depth a move is coloured by: the lowest it reaches on the depth axis (1-based).
double MoveDepth(const ToolpathMove& move, int axis);

// A number for path data: at most six decimals, no trailing zeros, never "-0".
std::string PathNumber(double value);

}  // namespace moltrane
