#pragma once
// A label cut to the cells it may fill, its "~" marks kept (a mark left open is closed), so a
// text too long for its box never spills over the frame.
#include <string>
#include <string_view>

namespace moltrane {

std::string FitLabel(std::string_view label, int cells);

}  // namespace moltrane
