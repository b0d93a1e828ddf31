#pragma once
// The gear-range M codes of the speed map, attached in front of the unknown-M-code hook:
// M40 to M43 ask the operator to switch the pulley and make that gear's map current; M44 to M46
// are refused; every other code goes to the hook that was there before.
#include <cstdint>
#include <functional>

#include "motion/speed_map.h"
#include "report/operator.h"
#include "report/result_code.h"

namespace moltrane {

using MCodeHook = std::function<ResultCode(std::int32_t code)>;

MCodeHook GearSelectionHook(MCodeHook previous, SpeedMap& map, Operator& op);

}  // namespace moltrane
