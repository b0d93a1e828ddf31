#include "motion/speed_map.h"

#include <algorithm>

namespace moltrane {

bool SpeedMap::SelectMap(int map) {
  if (map < 1 || map > kMapCount) return false;
  current_ = map;
  return true;
}

bool SpeedMap::AddPoint(int map, int value, double rpm) {
  if (map < 1 || map > kMapCount) return false;
  OneMap& m = Map(map);
  // The dense table has one slot per position: a value beyond it could never be looked up.
  if (value < 1 || value > kMaxValue || rpm < 0 || m.points.size() >= kMaxPoints) return false;
  m.points.push_back({static_cast<std::uint16_t>(value), rpm});
  m.lowest = std::min(m.lowest, rpm);
  m.highest = std::max(m.highest, rpm);
  m.prepared = false;
  return true;
}

void SpeedMap::Clear(int map) {
  if (map < 1 || map > kMapCount) return;
  Map(map).Clear();
}

void SpeedMap::ClearAll() {
  for (int map = 1; map <= kMapCount; ++map) Clear(map);
}

bool SpeedMap::Prepare(OneMap& map) {
  if (map.prepared) return map.valid;
  map.prepared = true;
  map.valid = false;
  std::vector<SpeedPoint>& points = map.points;
  std::erase_if(points, [](const SpeedPoint& p) { return p.value == 0; });
  std::stable_sort(points.begin(), points.end(),
                   [](const SpeedPoint& a, const SpeedPoint& b) { return a.value < b.value; });
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].value <= points[i - 1].value || points[i].rpm <= points[i - 1].rpm) {
      return false;
    }
  }
  if (points.size() < 2) return false;
  // Below the first point and above the last the table holds values no request can meet, so a
  // lookup within the map's range always lands between two points.
  for (int v = 1; v < points.front().value; ++v) map.dense[v] = v / 10000000.0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const SpeedPoint& a = points[i - 1];
    const SpeedPoint& b = points[i];
    for (int v = a.value; v <= b.value; ++v) {
      map.dense[v] = a.rpm + (b.rpm - a.rpm) * (v - a.value) / (b.value - a.value);
    }
  }
  for (int v = points.back().value + 1; v <= kMaxValue; ++v) map.dense[v] = 10000000.0 + v;
  map.valid = true;
  return true;
}

SpeedLookup SpeedMap::Lookup(double rpm, int& value) {
  OneMap& map = Map(current_);
  if (rpm < map.lowest || rpm > map.highest) return SpeedLookup::OutOfRange;
  if (!Prepare(map)) return SpeedLookup::InvalidMap;
  // Largest position whose rpm is at most the request; the range check keeps it in 1..1022.
  int low = 1;
  int high = kMaxValue;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (map.dense[mid] <= rpm) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  if (map.dense[low] == rpm || low == kMaxValue) {
    value = low;
  } else {
    value = rpm - map.dense[low] <= map.dense[low + 1] - rpm ? low : low + 1;
  }
  return SpeedLookup::Found;
}

}  // namespace moltrane
