// Feeds arbitrary bytes, one line at a time, to the speed map section of the configuration file,
// then writes the map back, reads the written lines into a second map and looks speeds up in
// every gear. Beyond the sanitizers: the written section reads back as the same points (rpm as
// written with two decimals), and a lookup that finds a position gives one in 1..1023.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "motion/spindle_speed_config.h"

namespace {

using namespace moltrane;

std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back().push_back(static_cast<char>(data[i]));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpeedMap map;
  std::vector<double> asked;
  for (const std::string& line : Lines(data, size)) {
    IsSpeedMapHeader(line);
    const SpeedMapLine read = ReadSpeedMapLine(map, line);
    FUZZ_CHECK(read == SpeedMapLine::Added || read == SpeedMapLine::InvalidData ||
               read == SpeedMapLine::NotAdded);
    // Every rpm-looking text is also asked of the map.
    const std::size_t equals = line.rfind('=');
    if (equals != std::string::npos) {
      asked.push_back(std::strtod(line.c_str() + equals + 1, nullptr));
    }
  }

  const std::vector<std::string> written = SpeedMapSectionLines(map);
  FUZZ_CHECK(!written.empty() && IsSpeedMapHeader(written.front()));
  SpeedMap again;
  for (std::size_t i = 1; i < written.size(); ++i) {
    if (written[i].empty()) continue;
    FUZZ_CHECK(ReadSpeedMapLine(again, written[i]) == SpeedMapLine::Added);
  }
  for (int gear = 1; gear <= SpeedMap::kMapCount; ++gear) {
    const std::vector<SpeedPoint>& before = map.Points(gear);
    const std::vector<SpeedPoint>& after = again.Points(gear);
    FUZZ_CHECK(before.size() == after.size());
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
      FUZZ_CHECK(before[i].value == after[i].value);
      char text[512];
      std::snprintf(text, sizeof text, "%4.2f", before[i].rpm);
      FUZZ_CHECK(after[i].rpm == std::strtod(text, nullptr));
    }
  }

  for (int gear = 1; gear <= SpeedMap::kMapCount; ++gear) {
    FUZZ_CHECK(map.SelectMap(gear));
    map.Prepare();
    asked.push_back(map.LowestRpm(gear));
    asked.push_back(map.HighestRpm(gear));
    for (const double rpm : asked) {
      int value = 0;
      if (map.Lookup(rpm, value) == SpeedLookup::Found) {
        FUZZ_CHECK(value >= 1 && value <= SpeedMap::kMaxValue);
      }
    }
    asked.resize(asked.size() - 2);
  }
  return 0;
}
