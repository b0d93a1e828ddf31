#pragma once
// The map editor of the speed mapper: " Edit: Speed Map No. 1 (M40)". A working copy of the
// current map's points as 1023 rows of a value (0..1023) and an rpm, shown sixteen at a time
// under "Value         RPM". Prev and Next page (the first row shown stays between 1 and 1008),
// Go shows the row holding a value (or else the first with that rpm or more), Reload reads the
// copy from the map again after a caution, OK makes the rows with a value and a positive rpm
// the map's points in row order, Cancel and Esc keep the map as it was. A map that cannot be
// prepared when the editor opens shows "Invalid Map".
#include <array>
#include <vector>

#include "motion/speed_map.h"
#include "report/operator.h"
#include "tui/event_loop.h"
#include "tui/palette.h"

namespace moltrane {

// The editor's working copy, apart from the form that shows it.
class SpeedMapRows {
 public:
  static constexpr int kRows = SpeedMap::kMaxValue;
  static constexpr int kShown = 16;
  static constexpr int kLastFirst = kRows - kShown + 1;  // 1008

  void Load(const std::vector<SpeedPoint>& points);
  // Row 1..1023.
  SpeedPoint& Row(int row) { return rows_[static_cast<std::size_t>(row - 1)]; }
  // The rows that become points: a value and a positive rpm, in row order.
  std::vector<SpeedPoint> Points() const;
  // The row with `value`, else the first with an rpm of `number` or more; 0 for none.
  int Find(double number) const;

  int First() const { return first_; }
  void ShowFrom(int row);

 private:
  std::array<SpeedPoint, kRows> rows_{};
  int first_ = 1;
};

class SpeedMapEditor {
 public:
  SpeedMapEditor(EventLoop& loop, const Palette& palette, Operator& op, SpeedMap& map)
      : loop_(loop), palette_(palette), op_(op), map_(map) {}

  // Edits the current map until OK, Cancel or Esc.
  void Run();

 private:
  EventLoop& loop_;
  const Palette& palette_;
  Operator& op_;
  SpeedMap& map_;
};

}  // namespace moltrane
