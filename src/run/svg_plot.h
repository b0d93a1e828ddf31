#pragma once
// The toolpath picture of a run as an SVG: a top view (XY; XZ on a lathe, Z across) and, on a
// machine of three or more linear axes, a side view (XZ), each with its extents and a scale bar
// in the program's units. Rapids are thin dashed lines, feeds solid lines coloured by depth
// (deep blue to high red), arcs SVG arcs. The views' path data goes to scratch files while the
// run goes on; Finish writes the document around it once the extents are known, so the memory
// used does not grow with the program.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "run/svg_view.h"
#include "run/toolpath_move.h"

namespace moltrane {

// The size is bounded whatever the program: below the budget every move is drawn as it came
// (collinear feeds within half a step merged). Past it, moves are merged below one pixel of a
// 2000-pixel drawing and each view draws every pixel once (DrawnPixels), which a program that
// passes over the same area again and again needs. Should the views still grow to twice the
// budget, the pixel doubles, and again after each half of what was allowed before: the views
// stay below three times the budget, bar what the coarsest pixels (a few across the drawing)
// can still take.
class SvgPlot final : public ToolpathSink {
 public:
  static constexpr std::uint64_t kFineBytes = 2'000'000;  // the budget of a plot given none
  static constexpr double kDrawingPixels = 2000;
  static constexpr int kCoarsestLevel = 12;  // a pixel of 4096 times the first one

  // `name`: the plot's file name as given, for the messages. `budget_bytes`: the views' size up
  // to which every move is drawn.
  SvgPlot(const MachineConfig& config, std::string name, std::uint64_t budget_bytes = kFineBytes);
  ~SvgPlot() override;
  SvgPlot(const SvgPlot&) = delete;
  SvgPlot& operator=(const SvgPlot&) = delete;

  // False when the scratch files could not be made; the message is then in WriteError.
  bool Ready() const { return write_error_.empty(); }
  ResultCode Take(const ToolpathMove& move, ProblemText& problem) override;
  // Half a step of the finest drawn axis; one pixel of the drawing once it has grown large.
  double MergeTolerance() const;

  // Writes the document with `title` (the program's name, and the estimate) to `out`, flushes
  // it and closes `owned` (the stream, when the plot owns it; null for standard output); false
  // when a write failed.
  bool Finish(std::FILE* out, std::FILE* owned, const std::string& title);
  // "Unable to write the plot FILE: " and the reason; empty while every write succeeded.
  const std::string& WriteError() const { return write_error_; }
  static std::string WriteErrorText(const std::string& name, int error);

 private:
  bool Fail(int error);
  std::uint64_t ViewBytes() const;
  double Largest() const;
  void KeepToBudget();
  void WriteView(std::FILE* out, const SvgView& view, double x, double y, double scale);
  std::string DepthColour(double depth) const;

  const MachineConfig& config_;
  std::string name_;
  std::string write_error_;
  std::vector<SvgView> views_;
  int depth_axis_ = 0;
  bool any_depth_ = false;
  double min_depth_ = 0, max_depth_ = 0;
  double half_step_ = 0;
  std::uint64_t budget_bytes_;
  // -1 while every move is drawn; from the budget on 0, pixels of the 2000-pixel drawing, and
  // each next level twice the pixel of the one before.
  int level_ = -1;
};

}  // namespace moltrane
