#pragma once
// The points jog mode records (O): one line per point in the point file, every axis's
// designator and machine position in program units.
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

// For every axis: designator, position ten wide with six decimals, one blank.
std::string JogPointLine(const MachineConfig& config, const ModalState& modal, const MachineState& state);

// Appends the point to `file_name`, after the line ";" + `stamp` when `stamp` is not empty.
// Ok, or Problem with the access text in `problem`.
ResultCode AppendJogPoint(const std::string& file_name, const std::string& stamp, const std::string& point,
                          ProblemText& problem);

}  // namespace moltrane
