// Feeds arbitrary bytes to the INI reader and the configuration load, through files held in
// memory: the load, its normal-form rewrite beside the backup, the position restore and save, a
// save, and the typed look-ups must never crash or read out of bounds, whatever the file holds.
// A configuration that loads is loaded again from its own rewrite, which must load too and come
// out the same (apart from VARS, see ini_lines.h) when its lines fit: the normal form is a fixed
// point.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration_file.h"
#include "config/offset_tables.h"
#include "config/position_file.h"
#include "config/vars_section.h"
#include "motion/spindle_speed_config.h"
#include "platform/console.h"
#include "support/memory_file_layer.h"
#include "fuzz_check.h"
#include "ini_lines.h"

namespace {

using namespace moltrane;

constexpr const char* kFile = "/fuzz/FUZZ.INI";

bool KnownLoadResult(ResultCode r) { return r == ResultCode::Ok || r == ResultCode::Problem; }

// One machine's configuration parts on the memory files.
struct Rig {
  explicit Rig(testing::MemoryFileLayer& files) {
    ini.SetFileLayer(files);
    InstallVarsSection(ini, vars);
    InstallSpeedMapSection(ini, map, config, reporter);
    config.ProgramDirectory = "/fuzz";
  }
  MemoryConsole console;
  Reporter reporter{console};
  MachineConfig config;
  MachineState state;
  ModalState modal;
  UserVariables vars;
  IniFile ini{reporter};
  SpeedMap map;
  ProblemText problem;
  ToolTable tools;
  FixtureTable fixtures;
  ConfigParts parts{config, state, modal, vars, ini, reporter, problem, {}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::MemoryFileLayer files;
  const std::string input(reinterpret_cast<const char*>(data), size);
  files.files[kFile] = input;

  // The raw reader and its typed look-ups on whatever sections the input names.
  {
    Rig rig(files);
    IniFile& ini = rig.ini;
    if (ini.Open(kFile)) {
      FUZZ_CHECK(ini.Lines().size() <= static_cast<std::size_t>(IniFile::kMaxLines));
      std::string section;
      std::string key;
      std::string value;
      for (const std::string& line : ini.Lines()) {
        FUZZ_CHECK(line.size() <= IniFile::kMaxLineLength);
        if (IniFile::ParseHeader(line, section)) continue;
        if (!IniFile::ParseKeyLine(line, key, value)) continue;
        ini.ReadInteger(key, section, 0);
        ini.ReadReal(key, section, 0);
        ini.ReadBool(key, section, false);
      }
      ini.WriteString("Fuzz", section.empty() ? "General" : section, value);
      ini.Close(kFile, false);
      files.files[kFile] = input;
    }
  }

  std::string rewrite;
  {
    Rig rig(files);
    const ResultCode loaded = LoadConfiguration(kFile, rig.parts);
    FUZZ_CHECK(KnownLoadResult(loaded));
    FUZZ_CHECK(rig.problem.Text().size() <= ProblemText::kMaxLength);
    if (loaded != ResultCode::Ok) return 0;
    rewrite = files.files[kFile];
    RestorePosition(rig.parts, rig.tools, rig.fixtures);
    SavePosition(rig.parts);
    FUZZ_CHECK(KnownLoadResult(SaveConfiguration("", rig.parts)));
  }

  // The rewrite as the next start of the program finds it.
  if (!fuzz::LinesFit(rewrite)) return 0;
  files.files.clear();
  files.files[kFile] = rewrite;
  Rig again(files);
  FUZZ_CHECK(LoadConfiguration(kFile, again.parts) == ResultCode::Ok);
  FUZZ_CHECK(fuzz::BeforeVars(files.files[kFile]) == fuzz::BeforeVars(rewrite));
  return 0;
}
