#include "gcode/gear_selection.h"

#include <array>
#include <string>
#include <utility>

namespace moltrane {

namespace {

constexpr std::array<const char*, 4> kGearPrompts = {
    "Switch to Standard Pulley's|     Low Speed range.",
    "Switch to Standard Pulley's|     High Speed range.",
    "Switch to 10K RPM Pulley's|     Low Speed range.",
    "Switch to 10K RPM Pulley's|     High Speed range.",
};

}  // namespace

MCodeHook GearSelectionHook(MCodeHook previous, SpeedMap& map, Operator& op) {
  return [previous = std::move(previous), &map, &op](std::int32_t code) {
    if (code >= 40 && code <= 43) {
      const int number = code - 39;
      QuestionBox box;
      box.title = " Action Required ";
      box.text = kGearPrompts[static_cast<std::size_t>(number - 1)];
      box.buttons = {"   ~O~K   "};
      op.Ask(box);
      map.SetGearText("Gear Ratio: " + std::to_string(number) + "   (M" + std::to_string(code) +
                      ")");
      map.SelectMap(number);
      // The executor deletes the handled M word itself; deleting it here as well would drop the
      // next M word of the line.
      return ResultCode::Ok;
    }
    if (code >= 44 && code <= 46) return ResultCode::Problem;
    return previous ? previous(code) : ResultCode::Ok;
  };
}

}  // namespace moltrane
