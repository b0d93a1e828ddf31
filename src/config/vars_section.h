#pragma once
// The user variable store's own section "[VARS]" of INI-form files. The store takes the section
// out of the line list as a file is read (filling itself when its load switch is on) and writes
// it at the end of every file written while its save switch is on: one line per variable 1..999
// that holds a text. Variables 1000..9999 are scratch values of one session and are not kept.
#include "config/ini_file.h"
#include "config/user_variables.h"

namespace moltrane {

constexpr int kLastSavedVariable = 999;

// Installs the section hook, the save hook and the outside-change query on `ini`; `vars` must
// outlive it. Done once when the program starts.
void InstallVarsSection(IniFile& ini, UserVariables& vars);

}  // namespace moltrane
