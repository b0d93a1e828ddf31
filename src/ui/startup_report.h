#pragma once
// The opening lines of the start-up report: title, free memory, math unit, parallel ports.
#include <string>

#include "platform/system_facts.h"
#include "platform/wall_clock.h"
#include "report/reporter.h"

namespace moltrane {

inline const char* const kTitleText = "Moltrane 4.01   Build: 050312";

void ReportTitle(Reporter& reporter, const DateTime& now);
// "Free RAM (largest possible file): " with the amount in M or k.
void ReportFreeMemory(Reporter& reporter, SystemFacts& facts);
std::string FreeMemoryText(double bytes);
void ReportMathUnit(Reporter& reporter);
void ReportParallelPorts(Reporter& reporter, SystemFacts& facts);

}  // namespace moltrane
