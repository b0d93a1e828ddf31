#pragma once
// The speed map: per gear (maps 1 to 4) a list of points that tie a position of the speed
// controller (1..1023) to the spindle speed it gives. The relation is not linear and changes
// with the belt or gear, so a requested speed in rpm is looked up in the current gear's map.
// A map is prepared into a dense table, one rpm for every position, before its first lookup.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace moltrane {

struct SpeedPoint {
  std::uint16_t value = 0;  // controller position 1..1023
  double rpm = 0;
};

enum class SpeedLookup : std::uint8_t { Found, OutOfRange, InvalidMap };

class SpeedMap {
 public:
  static constexpr int kMapCount = 4;
  static constexpr int kMaxValue = 1023;
  static constexpr std::size_t kMaxPoints = 1023;

  // Map 1..4 becomes current; false (nothing changes) for any other number.
  bool SelectMap(int map);
  int CurrentMap() const { return current_; }
  // Fails for a value outside 1..1023, a negative rpm or a full map.
  bool AddPoint(int value, double rpm) { return AddPoint(current_, value, rpm); }
  bool AddPoint(int map, int value, double rpm);
  void ClearCurrent() { Clear(current_); }
  void Clear(int map);
  void ClearAll();
  // The points of map 1..4 in the order added (sorted once the map was prepared).
  const std::vector<SpeedPoint>& Points(int map) const { return Map(map).points; }
  double LowestRpm(int map) const { return Map(map).lowest; }
  double HighestRpm(int map) const { return Map(map).highest; }
  // Prepares the current map when it changed; false when it cannot be used.
  bool Prepare() { return Prepare(Map(current_)); }
  // The position for `rpm` in the current map.
  SpeedLookup Lookup(double rpm, int& value);

  // Shown by the status display: "Gear Ratio: 1   (M40)".
  const std::string& GearText() const { return gear_text_; }
  void SetGearText(std::string text) { gear_text_ = std::move(text); }

 private:
  struct OneMap {
    // Leaves `dense` unset: every configuration load clears the maps, and a map is read only
    // after Prepare wrote all of it.
    OneMap() { Clear(); }
    void Clear() {
      points.clear();
      lowest = 100000000.0;
      highest = 0;
      prepared = false;
      valid = false;
    }
    std::vector<SpeedPoint> points;
    double lowest;
    double highest;
    bool prepared;
    bool valid;
    std::array<double, kMaxValue + 1> dense;  // index 1..1023, once prepared and valid
  };

  OneMap& Map(int map) { return maps_[static_cast<std::size_t>(map - 1)]; }
  const OneMap& Map(int map) const { return maps_[static_cast<std::size_t>(map - 1)]; }
  static bool Prepare(OneMap& map);

  std::array<OneMap, kMapCount> maps_{};
  int current_ = 1;
  std::string gear_text_ = "Gear Ratio: 1   (M40)";
};

}  // namespace moltrane
