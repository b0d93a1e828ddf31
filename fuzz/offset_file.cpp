// Feeds arbitrary bytes to the tool and fixture offset file reader, both forms (INI and the
// older single list). Beyond the sanitizers: the result is Ok, Warning or Problem; a file that
// loads is saved, and the saved file loads again and saves the same when its lines fit, apart
// from VARS (see ini_lines.h): the tables survive their own file. The reader looks at the first
// line of the file by name, so each input is also one file in memory-backed /dev/shm; the INI
// form and the saves go through memory files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/offset_file.h"
#include "config/vars_section.h"
#include "fuzz_check.h"
#include "ini_lines.h"
#include "platform/console.h"
#include "support/memory_file_layer.h"

namespace {

using namespace moltrane;

const std::string& InputFile() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& name = *new std::string([] {
    std::atexit([] { std::remove(InputFile().c_str()); });
    return "/dev/shm/moltrane-fuzz-" + std::to_string(::getpid()) + ".TL";
  }());
  return name;
}

void WriteFile(const std::string& path, const char* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
}

bool Loaded(ResultCode r) { return r == ResultCode::Ok || r == ResultCode::Warning; }

struct Rig {
  explicit Rig(testing::MemoryFileLayer& files) {
    ini.SetFileLayer(files);
    InstallVarsSection(ini, vars);
    config.General.NumberOfAxes = 3;
    const char* letters = "XYZ";
    for (int axis = 1; axis <= 3; ++axis) {
      config.Axis(axis).Designator = std::string(1, letters[axis - 1]);
    }
  }
  MemoryConsole console;
  Reporter reporter{console};
  MachineConfig config;
  MachineState state;
  ModalState modal;
  UserVariables vars;
  IniFile ini{reporter};
  ProblemText problem;
  ToolTable tools;
  FixtureTable fixtures;
  ConfigParts parts{config, state, modal, vars, ini, reporter, problem, {}};
};

// Loads `content` into a fresh machine and saves its tables into memory; false when it did not
// load. The reader looks at the first line on disk and reads the INI form through the layer.
bool LoadAndSave(const std::string& content, std::string& saved) {
  WriteFile(InputFile(), content.data(), content.size());
  testing::MemoryFileLayer files;
  files.files[InputFile()] = content;
  Rig rig(files);
  const ResultCode r = OpenOffsetFile(InputFile(), rig.parts, rig.tools, rig.fixtures);
  FUZZ_CHECK(Loaded(r) || r == ResultCode::Problem);
  FUZZ_CHECK(rig.problem.Text().size() <= ProblemText::kMaxLength);
  if (!Loaded(r)) return false;
  const ResultCode save = SaveOffsetFile("/fuzz/SAVED.TL", rig.parts, rig.tools, rig.fixtures);
  FUZZ_CHECK(save == ResultCode::Ok);
  saved = files.files["/fuzz/SAVED.TL"];
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string first;
  if (!LoadAndSave(std::string(reinterpret_cast<const char*>(data), size), first)) return 0;
  std::string second;
  FUZZ_CHECK(LoadAndSave(first, second));
  if (fuzz::LinesFit(first)) FUZZ_CHECK(fuzz::BeforeVars(second) == fuzz::BeforeVars(first));
  return 0;
}
