/*
 * Checks the speed map through its public calls: points go in as a position value with its rpm,
 * and a lookup turns an rpm back into a position or gives the reason it cannot. The table of cases
 * runs each lookup on a freshly filled map, and the single tests after it cover refused points,
 * points added between lookups and the separation of the maps. Points can be added without
 * complaint and still form a map that a lookup rejects as invalid.
 */
#include "motion/speed_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace moltrane {
namespace {

struct LookupCase {
  const char* name;
  std::vector<SpeedPoint> points;
  double rpm;
  SpeedLookup expected;
  int value;  // when found
};

class SpeedMapLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SpeedMapLookup, GivesThePositionOrTheReason) {
  const LookupCase& c = GetParam();
  SpeedMap map;
  for (const SpeedPoint& p : c.points) ASSERT_TRUE(map.AddPoint(p.value, p.rpm));
  // The output is compared only on Found, so a refused lookup may leave anything in it. The -1 is
  // no valid position and cannot pass for a result.
  int value = -1;
  EXPECT_EQ(map.Lookup(c.rpm, value), c.expected);
  if (c.expected == SpeedLookup::Found) {
    EXPECT_EQ(value, c.value);
  }
}

// Rises 1000 rpm over 200 positions, 5 rpm each, so position 200 stands at 1000 rpm and 201 at
// 1005. That makes 1002 nearer to 200, 1003 nearer to 201 and 1002.5 the tie.
const std::vector<SpeedPoint> kTwo = {{100, 500}, {300, 1500}};

INSTANTIATE_TEST_SUITE_P(
    Examples, SpeedMapLookup,
    ::testing::Values(
        LookupCase{"EmptyMapIsOutOfRange", {}, 1000, SpeedLookup::OutOfRange, 0},
        LookupCase{"SinglePointIsInvalid", {{512, 1000}}, 1000, SpeedLookup::InvalidMap, 0},
        LookupCase{"ExactInterpolatedValue", kTwo, 1000, SpeedLookup::Found, 200},
        LookupCase{"NearerNeighbourBelow", kTwo, 1002, SpeedLookup::Found, 200},
        LookupCase{"NearerNeighbourAbove", kTwo, 1003, SpeedLookup::Found, 201},
        LookupCase{"TieTakesTheLowerValue", kTwo, 1002.5, SpeedLookup::Found, 200},
        LookupCase{"LowestPoint", kTwo, 500, SpeedLookup::Found, 100},
        LookupCase{"HighestPoint", kTwo, 1500, SpeedLookup::Found, 300},
        LookupCase{"BelowTheLowestRpm", kTwo, 499.9, SpeedLookup::OutOfRange, 0},
        LookupCase{"AboveTheHighestRpm", kTwo, 1500.1, SpeedLookup::OutOfRange, 0},
        LookupCase{"FallingRpmIsInvalid", {{100, 500}, {300, 400}}, 450,
                   SpeedLookup::InvalidMap, 0},
        LookupCase{"EqualValuesAreInvalid", {{100, 500}, {100, 600}}, 550,
                   SpeedLookup::InvalidMap, 0},
        LookupCase{"PointsAddedOutOfOrderAreSorted", {{300, 1500}, {100, 500}, {200, 800}},
                   800, SpeedLookup::Found, 200},
        LookupCase{"ThreePointsInterpolateEachSpan", {{100, 500}, {200, 800}, {300, 1500}},
                   1150, SpeedLookup::Found, 250}),
    [](const auto& info) { return info.param.name; });

TEST(SpeedMap, RefusesPointsItCannotHold) {
  SpeedMap map;
  EXPECT_FALSE(map.AddPoint(0, 100.0));
  EXPECT_FALSE(map.AddPoint(10, -1.0));
  EXPECT_FALSE(map.AddPoint(1024, 100.0));
  // Fills the map to its limit and shows that both end values, 1 and 1023, are accepted. The
  // refusal after it comes from the full map: a repeated value by itself is accepted, as the
  // EqualValuesAreInvalid case shows.
  for (int v = 1; v <= 1023; ++v) ASSERT_TRUE(map.AddPoint(v, double(v)));
  EXPECT_FALSE(map.AddPoint(5, 2000.0));
  EXPECT_EQ(map.Points(1).size(), 1023u);
  EXPECT_DOUBLE_EQ(map.LowestRpm(1), 1.0);
  EXPECT_DOUBLE_EQ(map.HighestRpm(1), 1023.0);
}

TEST(SpeedMap, AddingAfterALookupPreparesAgain) {
  SpeedMap map;
  map.AddPoint(100, 500.0);
  map.AddPoint(300, 1500.0);
  int value = 0;
  ASSERT_EQ(map.Lookup(1000, value), SpeedLookup::Found);
  // Extends the top span to 1500..2500 rpm over positions 300..400, 10 rpm each, so 2000 rpm gives
  // 300 + 500 / 10 = 350. A map still prepared from the first two points would answer OutOfRange.
  map.AddPoint(400, 2500.0);
  ASSERT_EQ(map.Lookup(2000, value), SpeedLookup::Found);
  EXPECT_EQ(value, 350);
  map.AddPoint(350, 100.0);  // breaks the rising rpm
  EXPECT_EQ(map.Lookup(2000, value), SpeedLookup::InvalidMap);
}

TEST(SpeedMap, MapsAreSeparateAndClearedOneByOne) {
  SpeedMap map;
  map.AddPoint(100, 500.0);
  ASSERT_TRUE(map.SelectMap(3));
  // Refused numbers, above and below the range, must leave map 3 selected.
  EXPECT_FALSE(map.SelectMap(5));
  EXPECT_FALSE(map.SelectMap(0));
  EXPECT_EQ(map.CurrentMap(), 3);
  EXPECT_TRUE(map.Points(3).empty());
  map.AddPoint(10, 700.0);
  map.ClearCurrent();
  EXPECT_TRUE(map.Points(3).empty());
  // An emptied map reports this large figure as its lowest rpm, so callers cannot take the result
  // for a real speed without checking for points.
  EXPECT_DOUBLE_EQ(map.LowestRpm(3), 100000000.0);
  EXPECT_EQ(map.Points(1).size(), 1u);
}

}  // namespace
}  // namespace moltrane
