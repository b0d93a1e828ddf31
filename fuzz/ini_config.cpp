// Feeds arbitrary bytes to the INI reader and the configuration load as a file on disk: the
// load, its normal-form rewrite, the position restore and save, a save, and the offset file
// reader must never crash or read out of bounds, whatever the file holds.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "config/configuration_file.h"
#include "config/offset_file.h"
#include "config/position_file.h"
#include "config/vars_section.h"
#include "platform/console.h"

namespace {

// A fresh folder for each input, removed when the input is done: libFuzzer may end the process
// without running exit handlers, so nothing is left for them to clean.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "moltrane-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    path_ = made != nullptr ? made : "";
  }
  ~WorkDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace moltrane;
  const WorkDir work;
  if (work.Path().empty()) return 0;
  const std::string file = work.Path() + "/FUZZ.INI";
  WriteFile(file, data, size);

  MemoryConsole console;
  Reporter reporter(console);
  MachineConfig config;
  config.ProgramDirectory = work.Path();
  MachineState state;
  ModalState modal;
  UserVariables vars;
  IniFile ini(reporter);
  InstallVarsSection(ini, vars);
  ProblemText problem;
  ToolTable tools;
  FixtureTable fixtures;
  ConfigParts parts{config, state, modal, vars, ini, reporter, problem, {}};

  // The raw reader and its typed look-ups on whatever sections the input names.
  if (ini.Open(file)) {
    std::string section;
    std::string key;
    std::string value;
    for (const std::string& line : ini.Lines()) {
      if (IniFile::ParseHeader(line, section)) continue;
      if (!IniFile::ParseKeyLine(line, key, value)) continue;
      ini.ReadInteger(key, section, 0);
      ini.ReadReal(key, section, 0);
      ini.ReadBool(key, section, false);
    }
    ini.WriteString("Fuzz", section.empty() ? "General" : section, value);
    ini.Close(file, false);
    WriteFile(file, data, size);
  }

  if (LoadConfiguration(file, parts) == ResultCode::Ok) {
    RestorePosition(parts, tools, fixtures);
    SavePosition(parts);
    SaveConfiguration("", parts);
  }
  WriteFile(file, data, size);
  config.General.NumberOfAxes = 3;
  OpenOffsetFile(file, parts, tools, fixtures);
  return 0;
}
