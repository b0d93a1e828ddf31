#pragma once
// The jog sections: the increment tables "Imperial Jog" and "Metric Jog" and the keyboard
// remapping "Jog_KeyBoard", read and written.
#include <optional>
#include <string_view>

#include "config/ini_file.h"
#include "config/machine_config.h"
#include "report/reporter.h"

namespace moltrane {

void LoadJogTables(const IniFile& ini, int axis_count, JogIncrements& jog);
void SaveJogTables(IniFile& ini, int axis_count, const JogIncrements& jog);

// A key named in the remapping: a key name (ignoring case and surrounding blanks) or a scan
// code in decimal below 128.
std::optional<int> JogKeyCode(const JogKeyMap& keys, std::string_view text);
// Every remapping line goes to the trace; a line naming an unknown key is ignored.
void LoadJogKeyMap(const IniFile& ini, JogKeyMap& keys, Reporter& reporter);
// One key per scan code that is not mapped to itself.
void SaveJogKeyMap(IniFile& ini, const JogKeyMap& keys);

}  // namespace moltrane
