#pragma once
// The sections of the axes ("AXIS" and the number) and of the enabled I/O lines: read with
// their checks, written in the save layout.
#include "config/ini_file.h"
#include "config/machine_config.h"
#include "report/problem_text.h"

namespace moltrane {

// "AXIS1".."AXIS8".
std::string AxisSectionName(int number);

// False with ProblemText on a port, a pin, a step increment, a top speed or an acceleration that
// ends the load.
bool LoadAxis(const IniFile& ini, int number, AxisConfig& axis, ProblemText& problem);
void SaveAxis(IniFile& ini, int number, const AxisConfig& axis, bool home_switch_enabled);

bool LoadIoLine(const IniFile& ini, int number, IoLine& line, ProblemText& problem);
// Writes nothing for a disabled line.
void SaveIoLine(IniFile& ini, int number, const IoLine& line);

// Connector pin of an output or input bit; 0 for a mask that names no usable pin.
int OutputPinOfMask(std::uint16_t mask);
int InputPinOfMask(std::uint16_t mask);

}  // namespace moltrane
