#include "config/vars_section.h"

#include <string>

#include "config/ini_value.h"

namespace moltrane {

void InstallVarsSection(IniFile& ini, UserVariables& vars) {
  ini.AddSectionHook([&ini, &vars](const std::string& header) {
    if (!SameName(header, "[VARS]")) return false;
    if (vars.load_switch && !vars.merge_switch) vars.ClearVariables();
    ini.SetLineHandler([&vars](const std::string& line) {
      if (!vars.load_switch) return;
      std::string key;
      std::string value;
      if (!IniFile::ParseKeyLine(line, key, value) || value.empty()) return;
      const std::optional<std::int32_t> number = ParseIniInteger(key);
      if (!number) return;
      // Reading the file back is not a change of the store: it must not make the next close
      // rewrite a file (a configuration that failed to load stays as it was).
      const bool was_changed = vars.changed;
      ProblemText ignored;
      vars.SetVariable(*number, value, ignored);
      vars.changed = was_changed;
    });
    return true;
  });
  ini.AddSaveHook([&vars](std::vector<std::string>& lines) {
    if (!vars.save_switch) return;
    lines.emplace_back("[VARS]");
    for (const auto& [number, text] : vars.All()) {
      if (number > kLastSavedVariable) break;
      if (!text.empty()) lines.push_back(std::to_string(number) + "=" + text);
    }
    lines.emplace_back();
  });
  ini.SetOutsideChangeQuery([&vars] { return vars.changed; });
}

}  // namespace moltrane
