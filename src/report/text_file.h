#pragma once
#include <string>
#include <string_view>

#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

// Appends `line` and a CR LF to the file, creating it when it does not exist; every call opens
// and closes the file, so each line is on disk before the caller goes on. Ok or Problem.
ResultCode AppendLineToFile(const std::string& file_name, std::string_view line,
                            ProblemText& problem);

}  // namespace moltrane
