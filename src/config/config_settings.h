#pragma once
// The plain settings of the sections General, Editor and Dialect, each written once: its key,
// its field, its default and how a load treats its value. The load and the save walk the table
// in their own fixed orders.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/ini_file.h"
#include "config/machine_config.h"
#include "report/problem_text.h"

namespace moltrane {

// What a load does with the value beyond its type's parse rule.
enum class SettingTreatment : std::uint8_t {
  None,
  KeepCurrent,   // the default is the value currently held (IniDescription)
  Directory,     // trailing separators collapsed to one
  Extension,     // one leading dot, at most four characters
  RangeMs,       // read as a real, rounded, must lie in 0..high (a bad value ends the load)
  Letter,        // first character of the value
  ArcMode,       // one byte; 0 or above 3 becomes 1
};

struct Setting {
  using BoolField = bool& (*)(MachineConfig&);
  using Int16Field = std::int16_t& (*)(MachineConfig&);
  using Int32Field = std::int32_t& (*)(MachineConfig&);
  using RealField = double& (*)(MachineConfig&);
  using TextField = std::string& (*)(MachineConfig&);
  using TypeField = MachineType& (*)(MachineConfig&);

  using Field =
      std::variant<BoolField, Int16Field, Int32Field, RealField, TextField, TypeField>;

  constexpr Setting(std::string_view section_name, std::string_view read_key,
                    std::string_view write_key, Field target, double number_default = 0,
                    std::string_view text_default = {},
                    SettingTreatment how = SettingTreatment::None, double upper = 0)
      : section(section_name), key(read_key), save_key(write_key), field(target),
        fallback(number_default), text_fallback(text_default), treatment(how), high(upper) {}

  std::string_view section;
  std::string_view key;       // as the load reads it (names compare ignoring case)
  std::string_view save_key;  // as the save writes it
  Field field;
  double fallback;                 // default of numbers and booleans
  std::string_view text_fallback;  // default of texts
  SettingTreatment treatment;
  double high;  // upper limit of RangeMs
};

const std::span<const Setting> AllSettings();
// Keys in the order the load reads them (NumberOfAxes is read first, on its own).
const std::span<const std::string_view> LoadOrder();
// Keys in the order the save writes them.
const std::span<const std::string_view> SaveOrder();
const Setting* FindSetting(std::string_view key);
// The settings of LoadOrder and SaveOrder, found once.
const std::span<const Setting* const> LoadOrderSettings();
const std::span<const Setting* const> SaveOrderSettings();

// Reads one setting into the model. False (with ProblemText) when the value ends the load.
bool LoadSetting(const Setting& setting, const IniFile& ini, MachineConfig& config,
                 ProblemText& problem);
void SaveSetting(const Setting& setting, IniFile& ini, MachineConfig& config);

// "LatheR", "LatheD", "MillDrill", "NoType".
std::string_view MachineTypeName(MachineType type);

// Directory and extension treatments of the load.
std::string NormalDirectory(std::string_view text);
std::string NormalExtension(std::string_view text);

}  // namespace moltrane
