#pragma once
// Which pixels of one view's drawing are already drawn, so that a long program that passes over
// the same area again and again does not write the same lines again. A fixed grid of kSide by
// kSide cells over the view (its memory does not grow with the program): a plane for rapids, one
// for feeds. A feed plane either marks a cell as drawn or, for a view that does not show the
// depth axis (the top view, whose feeds are coloured by depth), keeps the deepest depth band
// drawn in it: a feed over cells that already show its band or a deeper one adds nothing to the
// picture, a deeper pass over the same cells does.
//
// A move only ever sets a cell or lowers its band, and it is written only when it changed one:
// so the moves written while the cells keep their size are bounded by the cells times the bands,
// whatever the program.
//
// The grid grows with the drawing by doubling its cell, centred where it was (four cells become
// one, the deepest of their bands kept); Coarser does the same for a drawing that must grow no
// further.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace moltrane {

class DrawnPixels {
 public:
  static constexpr int kSide = 2048;
  static constexpr int kBands = 15;  // feed bands of the top view; code 0 is "nothing drawn"

  // `cell`: the side of a cell in the program's units; the grid is centred on the extents
  // given. `banded`: the feeds keep depth bands; `depth_low`..`depth_high` is the range seen so
  // far and `depth_cell` the finest band wanted.
  DrawnPixels(double cell, double min_h, double max_h, double min_v, double max_v, bool banded, double depth_low,
              double depth_high, double depth_cell);

  // Marks the cells a straight piece crosses (the program's units); true when one of them was
  // not yet drawn so (a rapid, a feed at `depth`).
  bool Line(double h0, double v0, double h1, double v1, bool rapid, double depth);
  // Twice the cell, the grid centred where it was.
  void Coarser();
  double Cell() const { return cell_; }

 private:
  struct Plane {
    int bits = 1;
    std::vector<std::uint8_t> data;
    explicit Plane(int bits_per_cell);
    unsigned Get(std::size_t index) const;
    void Set(std::size_t index, unsigned value);
  };
  void Double(int times);
  void Include(double h, double v);
  unsigned BandCode(double depth);
  bool Mark(std::size_t index, bool rapid, unsigned code);
  // The pieces seen are known by their cells: forgotten when the cells or the bands change.
  void Forget();

  static constexpr int kSeenBits = 14;  // 16384 pieces remembered, in sets of kSeenWays
  static constexpr int kSeenWays = 4;
  struct Seen {
    std::uint64_t key = 0;
    bool used = false;
  };

  double cell_;
  double origin_h_, origin_v_;
  Plane rapids_{1};
  Plane feeds_;
  bool banded_;
  double band_base_ = 0, band_width_ = 1;
  std::vector<Seen> seen_ = std::vector<Seen>(std::size_t{1} << kSeenBits);
};

}  // namespace moltrane
