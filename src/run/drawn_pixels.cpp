#include "run/drawn_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace moltrane {
namespace {

constexpr std::size_t kCells = static_cast<std::size_t>(DrawnPixels::kSide) * DrawnPixels::kSide;

}  // namespace

DrawnPixels::Plane::Plane(int bits_per_cell)
    : bits(bits_per_cell), data(kCells * static_cast<std::size_t>(bits_per_cell) / 8, 0) {}

unsigned DrawnPixels::Plane::Get(std::size_t index) const {
  const std::size_t bit = index * static_cast<std::size_t>(bits);
  return (data[bit / 8] >> (bit % 8)) & ((1u << bits) - 1);
}

void DrawnPixels::Plane::Set(std::size_t index, unsigned value) {
  const std::size_t bit = index * static_cast<std::size_t>(bits);
  const unsigned mask = ((1u << bits) - 1) << (bit % 8);
  std::uint8_t& byte = data[bit / 8];
  byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << (bit % 8)) & mask));
}

DrawnPixels::DrawnPixels(double cell, double min_h, double max_h, double min_v, double max_v, bool banded,
                         double depth_low, double depth_high, double depth_cell)
    : cell_(cell),
      // Round positions fall in the middle of cells, not on their edges, where the least
      // rounding would move a line from one row of cells to the next.
      origin_h_((min_h + max_h) / 2 - (kSide - 1) * cell / 2),
      origin_v_((min_v + max_v) / 2 - (kSide - 1) * cell / 2),
      feeds_(banded ? 4 : 1),
      banded_(banded) {
  if (banded_) {
    band_base_ = depth_low;
    band_width_ = std::max(depth_cell, (depth_high - depth_low) / (kBands - 1));
  }
}

void DrawnPixels::Forget() {
  for (Seen& seen : seen_) seen.used = false;
}

// Four cells become one, `times` over: drawn when any of them was, at the deepest band of
// theirs. The grid stays centred where it was: old cell i becomes (i + kSide / 2) / 2 on each
// axis, and after n doublings (i + kSide / 2 * (2^n - 1)) / 2^n, the same from n = 12 on.
void DrawnPixels::Double(int times) {
  if (times <= 0) return;
  const int n = std::min(times, 40);
  const std::size_t add = static_cast<std::size_t>(kSide / 2) * ((std::size_t{1} << n) - 1);
  Plane rapids(1), feeds(feeds_.bits);
  for (std::size_t j = 0; j < static_cast<std::size_t>(kSide); ++j) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSide); ++i) {
      const std::size_t from = j * kSide + i;
      const std::size_t to = ((j + add) >> n) * kSide + ((i + add) >> n);
      if (rapids_.Get(from) != 0) rapids.Set(to, 1);
      const unsigned code = feeds_.Get(from);
      if (code == 0) continue;
      const unsigned there = feeds.Get(to);
      if (there == 0 || code < there) feeds.Set(to, code);
    }
  }
  rapids_ = std::move(rapids);
  feeds_ = std::move(feeds);
  Forget();
  for (int k = 0; k < times; ++k) {
    origin_h_ -= kSide / 2 * cell_;
    origin_v_ -= kSide / 2 * cell_;
    cell_ *= 2;
  }
}

void DrawnPixels::Coarser() { Double(1); }

// Doubles the cell, the grid centred where it was, as often as it takes for the point to lie on
// it: the cells are merged once, however far out the point is.
void DrawnPixels::Include(double h, double v) {
  if (!std::isfinite(h) || !std::isfinite(v)) return;
  double cell = cell_, origin_h = origin_h_, origin_v = origin_v_;
  int times = 0;
  for (; times < 2100; ++times) {  // beyond, the cell is no longer a number
    const double span = kSide * cell;
    if (h >= origin_h && h < origin_h + span && v >= origin_v && v < origin_v + span) break;
    origin_h -= kSide / 2 * cell;
    origin_v -= kSide / 2 * cell;
    cell *= 2;
  }
  Double(times);
}

// Bands of one width up from a base, code = band + 1. A depth beyond them doubles the width: the
// bands grow downwards (the old ones become the upper half) or upwards (the base stays).
unsigned DrawnPixels::BandCode(double depth) {
  if (!std::isfinite(depth)) return kBands;
  for (;;) {
    const double band = std::floor((depth - band_base_) / band_width_);
    if (band >= 0 && band < kBands) return static_cast<unsigned>(band) + 1;
    if (!std::isfinite(band)) return 1;  // bands widened beyond what a double holds
    const bool down = band < 0;
    for (std::size_t n = 0; n < kCells; ++n) {
      const unsigned code = feeds_.Get(n);
      if (code == 0) continue;
      const unsigned old_band = code - 1;
      feeds_.Set(n, (down ? (old_band + kBands) / 2 : old_band / 2) + 1);
    }
    if (down) band_base_ -= kBands * band_width_;
    band_width_ *= 2;
    Forget();
  }
}

bool DrawnPixels::Mark(std::size_t n, bool rapid, unsigned code) {
  Plane& plane = rapid ? rapids_ : feeds_;
  const unsigned there = plane.Get(n);
  if (there != 0 && there <= code) return false;
  plane.Set(n, code);
  return true;
}

// From the cell of one end to the cell of the other, a cell a step: a hair's difference in where
// a move ends (a position a rounding left a little off) moves a whole end, never a few cells in
// the middle of a long line, so a pass repeated with such hairs comes back to the same cells.
bool DrawnPixels::Line(double h0, double v0, double h1, double v1, bool rapid, double depth) {
  Include(h0, v0);
  Include(h1, v1);
  const unsigned code = rapid || !banded_ ? 1 : BandCode(depth);
  const auto cell = [&](double at, double origin) {
    const double index = std::floor((at - origin) / cell_);
    return std::isfinite(index) ? static_cast<int>(std::clamp(index, 0.0, kSide - 1.0)) : 0;
  };
  const int i0 = cell(h0, origin_h_), j0 = cell(v0, origin_v_), i1 = cell(h1, origin_h_), j1 = cell(v1, origin_v_);
  // A pass that comes again is mostly the same pieces: one seen since the cells last changed
  // size has all its cells drawn so still, as drawing only ever adds.
  const std::uint64_t key = (static_cast<std::uint64_t>(i0) << 52) ^ (static_cast<std::uint64_t>(j0) << 40) ^
                            (static_cast<std::uint64_t>(i1) << 28) ^ (static_cast<std::uint64_t>(j1) << 16) ^
                            (static_cast<std::uint64_t>(code) << 1) ^ (rapid ? 1u : 0u);
  Seen* const set = &seen_[((key * 0x9E3779B97F4A7C15ull) >> (64 - kSeenBits)) & ~std::uint64_t{kSeenWays - 1}];
  for (int way = 0; way < kSeenWays; ++way) {
    if (set[way].used && set[way].key == key) return false;
  }
  // A walk from cell to cell, eight-connected, that leaves out none between the two.
  bool changed = false;
  const int di = std::abs(i1 - i0), dj = -std::abs(j1 - j0);
  const int si = i0 < i1 ? 1 : -1, sj = j0 < j1 ? 1 : -1;
  int error = di + dj;
  for (int i = i0, j = j0;;) {
    changed = Mark(static_cast<std::size_t>(j) * kSide + static_cast<std::size_t>(i), rapid, code) || changed;
    if (i == i1 && j == j1) break;
    const int twice = 2 * error;
    if (twice >= dj) {
      error += dj;
      i += si;
    }
    if (twice <= di) {
      error += di;
      j += sj;
    }
  }
  // Into a free way of the set, or over the one that has been there longest.
  int way = 0;
  while (way < kSeenWays - 1 && set[way].used) ++way;
  if (set[way].used) {
    std::move(set + 1, set + kSeenWays, set);
    way = kSeenWays - 1;
  }
  set[way] = {key, true};
  return changed;
}

}  // namespace moltrane
