#pragma once
// The configuration file: the load fills the machine model from it, checks it and rewrites it in
// normal form beside its "OLD" backup; the save writes a complete new file from the model.
#include <string>
#include <string_view>

#include "config/config_parts.h"
#include "report/result_code.h"

namespace moltrane {

inline constexpr std::string_view kConfigHeaderLine = ";Ini file for Moltrane v3.0g and above...";

// Ok, or Problem with the reason in ProblemText (NumberOfAxes is then 0 when the file was
// opened). An empty name loads the current configuration file; a load that passes the axis
// count makes the name current. The store's switches decide what happens to VARS.
ResultCode LoadConfiguration(const std::string& file_name, ConfigParts& parts);

// Ok, or Problem with the reason in ProblemText. A non-empty name becomes the current file.
ResultCode SaveConfiguration(const std::string& file_name, ConfigParts& parts);

// True while `ini` holds the configuration file: opened under the current configuration file
// name, or created by a configuration save. Units that keep a section of their own in the
// configuration file (through a section hook and a save hook) ask it in their save hook, since
// save hooks run for every INI-form file written (the offset files too).
bool HoldsConfiguration(const IniFile& ini, const MachineConfig& config);

// The block that selects the default plane of a machine type: "G17", "G18" or none.
std::string DefaultPlaneBlock(MachineType type);

}  // namespace moltrane
