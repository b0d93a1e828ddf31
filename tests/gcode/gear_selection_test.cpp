/*
 * Drives the hook for gear codes with a speed map and a scripted operator behind it. Codes 40 to
 * 43 prompt the operator and select a map, 44 to 46 are refused without a prompt, and 39 and 47
 * reach the inner hook, which notes them and answers Unimplemented.
 */
#include "gcode/gear_selection.h"

#include <gtest/gtest.h>

#include "support/scripted_operator.h"

namespace moltrane {
namespace {

struct GearSelectionTest : ::testing::Test {
  SpeedMap map;
  ScriptedOperator op;
  std::vector<std::int32_t> passed_on;
  // Declared last because members are initialised in order and the hook is built from map and op.
  MCodeHook hook = GearSelectionHook(
      [this](std::int32_t code) {
        passed_on.push_back(code);
        return ResultCode::Unimplemented;
      },
      map, op);
};

TEST_F(GearSelectionTest, EachGearCodeAsksForItsPulleyAndSelectsItsMap) {
  struct Case {
    int code;
    int map;
    const char* prompt;
    const char* gear_text;
  };
  const Case cases[] = {
      {42, 3, "Switch to 10K RPM Pulley's|     Low Speed range.", "Gear Ratio: 3   (M42)"},
      {41, 2, "Switch to Standard Pulley's|     High Speed range.", "Gear Ratio: 2   (M41)"},
      {43, 4, "Switch to 10K RPM Pulley's|     High Speed range.", "Gear Ratio: 4   (M43)"},
      {40, 1, "Switch to Standard Pulley's|     Low Speed range.", "Gear Ratio: 1   (M40)"},
  };
  // A fresh fixture stands on map 1, so this order changes the map at each step: 1, 3, 2, 4, 1.
  for (const Case& c : cases) {
    op.ClearRecords();
    EXPECT_EQ(hook(c.code), ResultCode::Ok);
    EXPECT_EQ(map.CurrentMap(), c.map);
    EXPECT_EQ(map.GearText(), c.gear_text);
    ASSERT_EQ(op.Records().size(), 1u);
    EXPECT_EQ(op.Records()[0].title, " Action Required ");
    EXPECT_EQ(op.Records()[0].text, c.prompt);
  }
  EXPECT_TRUE(passed_on.empty());
}

TEST_F(GearSelectionTest, M44ToM46AreRefusedAndOthersPassOn) {
  for (int code : {44, 45, 46}) EXPECT_EQ(hook(code), ResultCode::Problem) << code;
  EXPECT_EQ(map.CurrentMap(), 1);
  EXPECT_TRUE(op.Records().empty());
  EXPECT_EQ(hook(39), ResultCode::Unimplemented);
  EXPECT_EQ(hook(47), ResultCode::Unimplemented);
  EXPECT_EQ(passed_on, (std::vector<std::int32_t>{39, 47}));
}

}  // namespace
}  // namespace moltrane
