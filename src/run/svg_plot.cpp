/*
 * Draws the moves of a run as an SVG picture with one or two views. Take hands each move to every
 * view, which appends path data to its own scratch file, while the plot tracks the depth range of
 * the feeds and coarsens the drawing as the files grow. Finish, called after the last move, works
 * out one common scale, writes the document's frame and copies the scratch files into it, since
 * scale and depth colours depend on the whole run. The first error is kept in `write_error_` and
 * makes Take and Finish fail from then on.
 */
#include "run/svg_plot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace moltrane {
namespace {

constexpr double kPanel = 900;   // the largest side of a view's drawing, in pixels
constexpr double kMargin = 20;
constexpr double kHead = 56;     // the view's title and extents above its drawing
constexpr double kFoot = 40;     // the scale bar below it
constexpr double kTop = 40;      // the picture's title
// Must stay above 1, as DepthColour divides by one less than this.
constexpr int kDepthLevels = 12;

// Goes character by character, so the "&" of an entity just written is not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Pixels(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// 1, 2 or 5 times a power of ten, at most `most`.
double RoundLength(double most) {
  // Written as a negation so that NaN is caught as well as zero and negative lengths, none of
  // which has a usable logarithm.
  if (!(most > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  // For 30 the power is 10: 50 is too long, 20 fits and is returned.
  for (const double m : {5.0, 2.0, 1.0}) {
    if (m * power <= most) return m * power;
  }
  // Reached only if rounding in the logarithm or the power puts the power itself above `most`.
  return power;
}

std::string Letter(const MachineConfig& config, int axis) {
  // Axis numbers start at 1; 0 stands for an axis the machine lacks.
  return axis == 0 ? std::string("-") : config.Axis(axis).Designator;
}

}  // namespace

SvgPlot::SvgPlot(const MachineConfig& config, std::string name, std::uint64_t budget_bytes)
    : config_(config), name_(std::move(name)), budget_bytes_(budget_bytes) {
  const bool lathe = config.General.machine_type == MachineType::LatheR ||
                     config.General.machine_type == MachineType::LatheD;
  // Finds an axis by its letter, else takes the one at the usual position, else 0 when the machine
  // has too few axes.
  const auto axis = [&](char letter, int otherwise) {
    const int found = config.AxisByLetter(letter);
    return found != 0 ? found : (otherwise <= config.AxisCount() ? otherwise : 0);
  };
  int linear = 0;
  for (int a = 1; a <= config.AxisCount(); ++a) linear += config.Axis(a).IsLinear ? 1 : 0;
  struct Wanted {
    const char* title;
    int h, v;
  };
  std::vector<Wanted> wanted;
  if (lathe) {
    wanted.push_back({"Top view", axis('Z', 2), axis('X', 1)});
    // No fallback by position here: a lathe without a Y axis has depth axis 0, so no depth is
    // recorded and its feeds are drawn in one colour.
    depth_axis_ = config.AxisByLetter('Y');
  } else {
    wanted.push_back({"Top view", axis('X', 1), axis('Y', 2)});
    depth_axis_ = axis('Z', 3);
    // The side view needs real X and Z letters, since a guess by position could show the wrong
    // axes.
    if (linear >= 3 && config.AxisByLetter('X') != 0 && config.AxisByLetter('Z') != 0) {
      wanted.push_back({"Side view", config.AxisByLetter('X'), config.AxisByLetter('Z')});
    }
  }
  for (const Wanted& w : wanted) {
    // A tmpfile is deleted by the system when closed, so the destructor's fclose is all the
    // cleanup it needs.
    std::FILE* body = std::tmpfile();
    if (body == nullptr) {
      Fail(errno != 0 ? errno : EIO);
      break;
    }
    views_.emplace_back(std::string(w.title) + " (" + Letter(config, w.h) + Letter(config, w.v) + ")", w.h, w.v,
                        depth_axis_, body);
  }
  for (const SvgView& view : views_) {
    for (const int a : {view.Horizontal(), view.Vertical()}) {
      if (a == 0) continue;
      // The smallest half step of the drawn axes wins: steps of 0.001 and 0.0005 give 0.00025.
      // Zero means that none has been taken yet.
      const double half = 0.5 * std::fabs(config.Axis(a).StepIncrement);
      half_step_ = half_step_ == 0 ? half : std::min(half_step_, half);
    }
  }
}

SvgPlot::~SvgPlot() {
  for (const SvgView& view : views_) std::fclose(view.Body());
}

std::string SvgPlot::WriteErrorText(const std::string& name, int error) {
  return "Unable to write the plot " + name + ": " + std::strerror(error);
}

bool SvgPlot::Fail(int error) {
  // Later errors are often consequences of the first, so the first message is kept.
  if (write_error_.empty()) write_error_ = WriteErrorText(name_, error);
  return false;
}

std::uint64_t SvgPlot::ViewBytes() const {
  std::uint64_t bytes = 0;
  for (const SvgView& view : views_) bytes += view.BytesWritten();
  return bytes;
}

double SvgPlot::Largest() const {
  double largest = 0;
  for (const SvgView& view : views_) {
    const ViewExtents& e = view.Extents();
    if (e.any) largest = std::max({largest, e.max_h - e.min_h, e.max_v - e.min_v});
  }
  return largest;
}

double SvgPlot::MergeTolerance() const {
  if (ViewBytes() < budget_bytes_) return half_step_;
  // Doubles the pixel once per level: a drawing 200 units across has pixels of 0.1 at level 0 and
  // 0.8 at level 3. Level -1 counts as 0. The size is measured anew on each call, so the tolerance
  // grows with the drawing.
  return std::max(half_step_, std::ldexp(Largest() / kDrawingPixels, std::max(level_, 0)));
}

// Level 0 from the budget on, level 1 from twice the budget, each further level after half the
// bytes the one before it had: 2.5, 2.75, ... times the budget, never reaching three times.
void SvgPlot::KeepToBudget() {
  const double bytes = static_cast<double>(ViewBytes()), budget = static_cast<double>(budget_bytes_);
  if (level_ < 0) {
    if (bytes < budget) return;
    // A pixel never finer than the half step the moves are known to, nor zero.
    const double cell = std::max({Largest() / kDrawingPixels, half_step_, 1e-9});
    // The cell size and depth range are fixed from what has been drawn so far; later growth of the
    // drawing does not change the cell, only CoarserPixels is asked to.
    for (SvgView& view : views_) view.DrawPixelsOnce(cell, min_depth_, max_depth_);
    level_ = 0;
  }
  // With a budget of 2,000,000 bytes, level 1 starts at 4,000,000, level 2 at 5,000,000 and level
  // 3 at 5,500,000. A loop, because one move can pass more than one threshold.
  while (level_ < kCoarsestLevel && bytes >= budget * (3 - std::ldexp(1.0, -level_))) {
    for (SvgView& view : views_) view.CoarserPixels();
    ++level_;
  }
}

ResultCode SvgPlot::Take(const ToolpathMove& move, ProblemText& problem) {
  if (!write_error_.empty()) {
    problem.Set(write_error_);
    return ResultCode::Problem;
  }
  // Rapids are left out, or their retract heights would stretch the colour range that the feeds
  // share.
  if (depth_axis_ != 0 && move.kind != MoveKind::Rapid) {
    const double depth = MoveDepth(move, depth_axis_);
    // The first depth is taken as it is; comparing it with the initial 0 would put 0 into the
    // range even if no feed was there.
    min_depth_ = any_depth_ ? std::min(min_depth_, depth) : depth;
    max_depth_ = any_depth_ ? std::max(max_depth_, depth) : depth;
    any_depth_ = true;
  }
  // Runs after the depth range is updated, because it passes that range on to the views, and
  // before the tolerance is computed, because it can raise the level. It counts only the bytes of
  // earlier moves.
  KeepToBudget();
  const double tolerance = MergeTolerance();
  errno = 0;  // what a failed write leaves here is its reason
  for (SvgView& view : views_) {
    if (!view.Add(move, tolerance)) {
      Fail(errno != 0 ? errno : EIO);
      problem.Set(write_error_);
      return ResultCode::Problem;
    }
  }
  return ResultCode::Ok;
}

// Twelve steps from blue (the deepest feed) through green to red (the highest); blue when the
// feeds are all at one depth or the machine has no depth axis.
std::string SvgPlot::DepthColour(double depth) const {
  // A single depth would divide by zero, so it takes the blue end.
  double t = max_depth_ > min_depth_ ? (depth - min_depth_) / (max_depth_ - min_depth_) : 0.0;
  // Rounds to the nearest of the twelve steps. Depth -4 in a range of -10 to 0 gives 0.6, which
  // becomes 7/11; its hue is about 87, and the result is "#6daa00". The clamp catches depths that
  // rounding in the scratch file moved just outside the range.
  t = std::round(std::clamp(t, 0.0, 1.0) * (kDepthLevels - 1)) / (kDepthLevels - 1);
  const double hue = 240 * (1 - t);  // degrees
  const double x = 1 - std::fabs(std::fmod(hue / 60, 2) - 1);
  double r = 0, g = 0, b = 0;
  // The hue runs only from 0 to 240, so four of the colour circle's six sectors are enough.
  if (hue < 60) r = 1, g = x;
  else if (hue < 120) r = x, g = 1;
  else if (hue < 180) g = 1, b = x;
  else b = 1, g = x;
  char text[16];
  // The factors keep the colours dark enough for a white page and each channel within two hex
  // digits.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(r * 200)),
                static_cast<int>(std::lround(g * 170)), static_cast<int>(std::lround(b * 230)));
  return text;
}

// The view's drawing at (x, y), `scale` pixels to the unit; its path data comes from the scratch
// file, each feed's depth placeholder replaced by its colour.
void SvgPlot::WriteView(std::FILE* out, const SvgView& view, double x, double y, double scale) {
  // Needs the final extents and depth range, and a view whose last path element has been closed by
  // End.
  const ViewExtents& e = view.Extents();
  const std::string h = Letter(config_, view.Horizontal()), v = Letter(config_, view.Vertical());
  const char* units = config_.General.ConfiguredAsImperial ? "in" : "mm";
  std::fprintf(out, "<g class=\"view\" data-axes=\"%s%s\"", h.c_str(), v.c_str());
  if (e.any) {
    std::fprintf(out, " data-extents=\"%s %s %s %s\"", PathNumber(e.min_h).c_str(), PathNumber(e.max_h).c_str(),
                 PathNumber(e.min_v).c_str(), PathNumber(e.max_v).c_str());
  }
  std::fputs(">\n", out);
  std::fprintf(out, "<text x=\"%s\" y=\"%s\" class=\"h\">%s</text>\n", Pixels(x).c_str(), Pixels(y + 20).c_str(),
               Escaped(view.Title()).c_str());
  if (!e.any) {
    std::fprintf(out, "<text x=\"%s\" y=\"%s\">No moves.</text>\n</g>\n", Pixels(x).c_str(), Pixels(y + 42).c_str());
    return;
  }
  std::fprintf(out, "<text x=\"%s\" y=\"%s\">%s %s to %s, %s %s to %s %s</text>\n", Pixels(x).c_str(),
               Pixels(y + 42).c_str(), h.c_str(), PathNumber(e.min_h).c_str(), PathNumber(e.max_h).c_str(), v.c_str(),
               PathNumber(e.min_v).c_str(), PathNumber(e.max_v).c_str(), units);
  const double left = x, top = y + kHead;
  // Model to picture: across from min_h, down from max_v (the picture's y grows downwards).
  std::fprintf(out, "<g class=\"toolpath\" transform=\"matrix(%.9g 0 0 %.9g %.9g %.9g)\">\n", scale, -scale,
               left - e.min_h * scale, top + e.max_v * scale);
  std::FILE* body = view.Body();
  // Switching a stream from writing to reading needs a reposition. It also clears the error
  // indicator, so write errors have to be checked before this, as Finish does through End.
  std::rewind(body);
  std::string line;
  char chunk[4096];
  const std::string mark = "stroke=\"#z=";
  while (std::fgets(chunk, sizeof chunk, body) != nullptr) {
    line += chunk;
    // An element can be longer than the chunk, so pieces are collected until the newline that ends
    // it; otherwise a placeholder split between two chunks would be missed.
    if (line.empty() || line.back() != '\n') continue;
    const std::size_t at = line.find(mark);
    if (at != std::string::npos) {
      const std::size_t value = at + mark.size();
      const std::size_t close = line.find('"', value);
      const double depth = std::strtod(line.c_str() + value, nullptr);
      // Replaces up to but not including the closing quote, so stroke="#z=-4" becomes
      // stroke="#6daa00". Rapids carry no mark and are copied unchanged.
      line.replace(at, close - at, "stroke=\"" + DepthColour(depth));
    }
    std::fputs(line.c_str(), out);
    line.clear();
  }
  if (std::ferror(body)) Fail(EIO);
  std::fputs("</g>\n", out);
  // The scale bar: about a quarter of the drawing's width, a round length.
  const double width_units = std::max(e.max_h - e.min_h, e.max_v - e.min_v);
  // Measured on the larger of the two spans, so a tall, narrow view gets a usable bar too. A span
  // of 200 gives a bar of 50 units, 225 pixels at scale 4.5; a view with no span gets a bar of 1.
  const double bar = RoundLength(width_units / 4);
  const double bar_y = top + (e.max_v - e.min_v) * scale + 22;
  std::fprintf(out,
               "<g class=\"scale\"><path d=\"M%s %s h%s m0 -5 v10 m%s 0 v-10\"/>"
               "<text x=\"%s\" y=\"%s\">%s %s</text></g>\n",
               Pixels(left).c_str(), Pixels(bar_y).c_str(), Pixels(bar * scale).c_str(),
               Pixels(-bar * scale).c_str(), Pixels(left + bar * scale + 8).c_str(), Pixels(bar_y + 5).c_str(),
               PathNumber(bar).c_str(), units);
  std::fputs("</g>\n", out);
}

// Closes `owned` on every path, so the caller must not use or close that stream afterwards.
bool SvgPlot::Finish(std::FILE* out, std::FILE* owned, const std::string& title) {
  errno = 0;
  for (SvgView& view : views_) {
    // End writes the closing of the last path element, so it must come before any view is copied.
    if (!view.End()) Fail(errno != 0 ? errno : EIO);
  }
  // One scale for every view, so that the side view's depth reads against the top view.
  double largest = 0;
  for (const SvgView& view : views_) {
    const ViewExtents& e = view.Extents();
    if (e.any) largest = std::max({largest, e.max_h - e.min_h, e.max_v - e.min_v});
  }
  // A largest span of 200 units gives 4.5 pixels to the unit. With nothing to measure the scale is
  // 1, which also keeps in_units from dividing by zero.
  const double scale = largest > 0 ? kPanel / largest : 1;
  double width = kMargin, height = 0;
  std::vector<double> lefts;
  for (const SvgView& view : views_) {
    const ViewExtents& e = view.Extents();
    lefts.push_back(width);
    const double w = e.any ? (e.max_h - e.min_h) * scale : 0, hgt = e.any ? (e.max_v - e.min_v) * scale : 0;
    // At least 320 pixels leave room for the texts of a narrow view. Two views 900 wide start at
    // 20 and 960, and the picture is 1900 wide.
    width += std::max(w, 320.0) + 2 * kMargin;
    height = std::max(height, hgt);
  }
  height += kTop + kHead + kFoot + 2 * kMargin;
  // The lines are drawn in the program's units, every view at one scale: widths and dashes are
  // given in pixels divided by it, which every viewer understands.
  const auto in_units = [scale](double pixels) {
    // At scale 4.5 a line of 1.5 pixels is 0.333333 units wide.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", pixels / scale);
    return std::string(text);
  };
  // Checked before the first byte goes out, so a plot that already failed writes nothing to `out`.
  if (!write_error_.empty()) {
    if (owned != nullptr) std::fclose(owned);
    return false;
  }
  // The scale bar is drawn outside the transformed group, so its stroke width is in plain pixels,
  // unlike those of the rapids and feeds.
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%s\" height=\"%s\" viewBox=\"0 0 %s %s\">\n"
               "<title>%s</title>\n"
               "<style>text{font:14px sans-serif}.h{font-weight:bold}"
               "path{fill:none;stroke-linejoin:round;stroke-linecap:round}"
               ".r{stroke:#808080;stroke-width:%s;stroke-dasharray:%s %s}.f{stroke-width:%s}"
               ".scale path{stroke:#000;stroke-width:1}</style>\n"
               "<rect width=\"100%%\" height=\"100%%\" fill=\"#fff\"/>\n"
               "<text x=\"%s\" y=\"26\" class=\"h\">%s</text>\n",
               Pixels(width).c_str(), Pixels(height).c_str(), Pixels(width).c_str(), Pixels(height).c_str(),
               Escaped(title).c_str(), in_units(0.7).c_str(), in_units(4).c_str(), in_units(3).c_str(),
               in_units(1.5).c_str(), Pixels(kMargin).c_str(), Escaped(title).c_str());
  if (any_depth_) {
    std::fprintf(out,
                 "<text x=\"%s\" y=\"26\">Depth %s: <tspan fill=\"%s\">%s</tspan> to "
                 "<tspan fill=\"%s\">%s</tspan></text>\n",
                 Pixels(width - 360).c_str(), Letter(config_, depth_axis_).c_str(),
                 DepthColour(min_depth_).c_str(), PathNumber(min_depth_).c_str(), DepthColour(max_depth_).c_str(),
                 PathNumber(max_depth_).c_str());
  }
  for (std::size_t n = 0; n < views_.size(); ++n) WriteView(out, views_[n], lefts[n], kTop + kMargin, scale);
  std::fputs("</svg>\n", out);
  std::fflush(out);  // a failed flush sets the stream's error indicator
  if (std::ferror(out)) Fail(errno != 0 ? errno : EIO);
  // fclose can be the first to report a full disk, so its result counts as a write error too.
  if (owned != nullptr && std::fclose(owned) != 0) Fail(errno != 0 ? errno : EIO);
  return write_error_.empty();
}

}  // namespace moltrane
