#pragma once
#include <cstdint>

#include "report/operator.h"
#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

// The settings that decide whether a box is shown; handed in by the caller, which knows them.
struct ProblemSettings {
  bool verbose = true;
  bool stop_on_illegal_codes = true;
  bool dry_verify = false;  // the run mode is dry verify
};

// Shows the problem text in the box its code calls for. Returns 0, except for code 11 when its
// question is asked: 1 for Yes (continue), 2 for No.
std::uint8_t ReportProblem(ResultCode code, const ProblemText& problem, Operator& op,
                           const ProblemSettings& settings);

}  // namespace moltrane
