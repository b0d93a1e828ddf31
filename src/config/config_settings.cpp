/*
 * Keeps the plain General, Editor and Dialect settings as table rows and moves values between
 * those rows and the machine model. The type of a row's accessor tells LoadSetting and SaveSetting
 * how to parse or write the value, so a new setting needs no new branch if its field has one of
 * the six types. Two key lists fix the order of loading and saving; they are resolved to row
 * pointers once, and LoadConfiguration and SaveConfiguration walk them. A new row therefore has no
 * effect on the file until its key is added to those lists as well.
 */
#include "config/config_settings.h"

#include <array>
#include <cmath>

#include "config/ini_value.h"

namespace moltrane {

namespace {

// The unary plus turns the captureless lambda into a plain function pointer, and auto& makes its
// return type follow the field's declared type. That picks the alternative of Setting::Field: a
// bool field gives a BoolField, a std::int16_t field an Int16Field. Changing a field's type in
// MachineConfig thus changes how its setting is parsed.
#define FIELD(path) +[](MachineConfig& c) -> auto& { return c.path; }

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kEditor = "Editor";
constexpr std::string_view kDialect = "Dialect";
using T = SettingTreatment;

// The arguments run: section, key read, key written, field, number default, text default,
// treatment, upper limit. A boolean's default is a number too, where anything but 0 means true.
// ReverseDelay(ms), for example, defaults to 0 and accepts 0 to 1000. Keys must be unique across
// the three sections, because FindSetting looks them up without the section.
const std::array kSettings = {
    Setting{kGeneral, "NumberOfAxes", "NumberOfAxes", FIELD(General.NumberOfAxes), 0},
    Setting{kGeneral, "IniDescription", "IniDescription", FIELD(General.IniDescription), 0, "",
            T::KeepCurrent},
    Setting{kGeneral, "ConfiguredAsImperial", "ConfiguredAsImperial",
            FIELD(General.ConfiguredAsImperial), 1},
    Setting{kGeneral, "Start Inhibit", "Start Inhibit", FIELD(General.StartInhibit), 1},
    Setting{kGeneral, "Block Inhibit", "Block Inhibit", FIELD(General.BlockInhibit), 1},
    Setting{kGeneral, "StopOnIllegalCodes", "StopOnIllegalCodes",
            FIELD(General.StopOnIllegalCodes), 1},
    Setting{kGeneral, "Metric_Places", "Metric_Places", FIELD(General.Metric_Places), 0},
    Setting{kGeneral, "Imperial Places", "Imperial Places", FIELD(General.ImperialPlaces), 0},
    Setting{kGeneral, "Monochrome", "Monochrome", FIELD(General.Monochrome), 0},
    Setting{kGeneral, "Mouse Hide", "Mouse Hide", FIELD(General.MouseHide), 1},
    Setting{kGeneral, "Default_Feed", "Default_Feed", FIELD(General.Default_Feed), 10},
    Setting{kGeneral, "Home_Feed", "Home_Feed", FIELD(General.Home_Feed), 10},
    Setting{kGeneral, "Load_Tooling", "Load_Tooling", FIELD(General.Load_Tooling), 0},
    Setting{kGeneral, "Verbose", "Verbose", FIELD(General.Verbose), 1},
    Setting{kGeneral, "Sync Unit Indices", "Sync Unit Indices", FIELD(General.SyncUnitIndices),
            0},
    Setting{kGeneral, "Sync Axis Indices", "Sync Axis Indices", FIELD(General.SyncAxisIndices),
            0},
    Setting{kGeneral, "ListDir", "ListDir", FIELD(General.ListDir), 0, "", T::Directory},
    Setting{kGeneral, "Point Filename", "Point Filename", FIELD(General.PointFilename), 0,
            ".\\POINTS.DAT"},
    Setting{kGeneral, "ListExt", "ListExt", FIELD(General.ListExt), 0, ".CNC", T::Extension},
    Setting{kGeneral, "ToolDir", "ToolDir", FIELD(General.ToolDir), 0, "", T::Directory},
    Setting{kGeneral, "ToolExt", "ToolExt", FIELD(General.ToolExt), 0, ".TL", T::Extension},
    Setting{kGeneral, "ReverseDelay(ms)", "ReverseDelay(ms)", FIELD(General.ReverseDelay_ms), 0,
            "", T::RangeMs, 1000},
    Setting{kGeneral, "ArcFactor", "ArcFactor", FIELD(General.ArcFactor), 1},
    Setting{kGeneral, "TurretIndexTime(ms)", "TurretIndexTime(ms)",
            FIELD(General.TurretIndexTime_ms), 2000, "", T::RangeMs, 120000},
    Setting{kGeneral, "ColletOpenTime(ms)", "ColletOpenTime(ms)", FIELD(General.ColletOpenTime_ms),
            2000, "", T::RangeMs, 120000},
    Setting{kGeneral, "ColletCloseTime(ms)", "ColletCloseTime(ms)",
            FIELD(General.ColletCloseTime_ms), 2000, "", T::RangeMs, 120000},
    Setting{kGeneral, "SpindleTime(ms)", "SpindleTime(ms)", FIELD(General.SpindleTime_ms), 7000},
    Setting{kGeneral, "RelaySettleTime(ms)", "RelaySettleTime(ms)",
            FIELD(General.RelaySettleTime_ms), 100},
    Setting{kGeneral, "ClampDelay", "ClampDelay", FIELD(General.ClampDelay), 15000},
    Setting{kGeneral, "MachineType", "MachineType", FIELD(General.machine_type), 0},
    Setting{kGeneral, "UsePentiumTimer", "UsePentiumTimer", FIELD(General.UsePentiumTimer), 0},
    Setting{kGeneral, "ClearMDIPrompt", "ClearMDIPrompt", FIELD(General.ClearMDIPrompt), 0},
    Setting{kGeneral, "HomeIsLimit", "HomeIsLimit", FIELD(General.HomeIsLimit), 0},
    Setting{kEditor, "First_Block", "First_Block", FIELD(Editor.First_Block), 0, ""},
    Setting{kEditor, "Last_Block", "Last_Block", FIELD(Editor.Last_Block), 0, "M30"},
    Setting{kEditor, "Add_First_Block", "Add_First_Block", FIELD(Editor.Add_First_Block), 0},
    Setting{kEditor, "Add_Last_Block", "Add_Last_Block", FIELD(Editor.Add_Last_Block), 0},
    Setting{kGeneral, "M6JogUpdateDistances", "M6JogUpdateDistances",
            FIELD(General.M6JogUpdateDistances), 1},
    Setting{kDialect, "LinearRapids", "LinearRapids", FIELD(Dialect.LinearRapids), 1},
    Setting{kDialect, "G04Letter", "G04Letter", FIELD(Dialect.G04Letter), 0, "P", T::Letter},
    Setting{kDialect, "G04InMS", "G04InMS", FIELD(Dialect.G04InMS), 0},
    Setting{kDialect, "ArcIJKMode", "ArcIJKMode", FIELD(Dialect.ArcIJKMode), 1, "", T::ArcMode},
    Setting{kDialect, "G8xReleaseLetter", "G8xReleaseLetter", FIELD(Dialect.G8xReleaseLetter), 0,
            "R", T::Letter},
    Setting{kDialect, "G8xDwellLetter", "G8xDwellLetter", FIELD(Dialect.G8xDwellLetter), 0, "P",
            T::Letter},
    Setting{kDialect, "G8xDwellInMS", "G8xDwellInMs", FIELD(Dialect.G8xDwellInMS), 1},
    Setting{kDialect, "G8xPeckLetter", "G8xPeckLetter", FIELD(Dialect.G8xPeckLetter), 0, "Q",
            T::Letter},
    Setting{kDialect, "G33IsLead", "G33IsLead", FIELD(Dialect.G33IsLead), 1},
    Setting{kDialect, "RewindOnM30", "RewindOnM30", FIELD(Dialect.RewindOnM30), 0},
    Setting{kDialect, "Jump_Target", "Jump_Target", FIELD(Dialect.Jump_Target), 0, "O",
            T::Letter},
};

#undef FIELD

// NumberOfAxes is absent because LoadConfiguration has to check it before anything else. ListDir,
// Point Filename, ListExt and ToolDir must stay ahead of ToolExt: as soon as ToolExt is loaded,
// DeriveToolPaths builds the paths from all five. The array size must match the number of keys,
// since a missing one would leave an empty key that finds no row.
constexpr std::array<std::string_view, 48> kLoadOrder = {
    "IniDescription", "ConfiguredAsImperial", "Start Inhibit", "Block Inhibit",
    "StopOnIllegalCodes", "Metric_Places", "Imperial Places", "Monochrome", "Mouse Hide",
    "Default_Feed", "Home_Feed", "Load_Tooling", "Verbose", "Sync Unit Indices",
    "Sync Axis Indices", "ListDir", "Point Filename", "ListExt", "ToolDir", "ToolExt",
    "ReverseDelay(ms)", "ArcFactor", "TurretIndexTime(ms)", "ColletOpenTime(ms)",
    "ColletCloseTime(ms)", "SpindleTime(ms)", "RelaySettleTime(ms)", "ClampDelay", "MachineType",
    "UsePentiumTimer", "ClearMDIPrompt", "HomeIsLimit", "First_Block", "Last_Block",
    "Add_First_Block", "Add_Last_Block", "M6JogUpdateDistances", "LinearRapids", "G04Letter",
    "G04InMS", "ArcIJKMode", "G8xReleaseLetter", "G8xDwellLetter", "G8xDwellInMS",
    "G8xPeckLetter", "G33IsLead", "RewindOnM30", "Jump_Target",
};

// This order becomes the line order of a newly saved file, since a new key goes to the end of its
// section. M6JogUpdateDistances follows the Editor keys here but still lands in General, as that
// section's last plain setting. Unlike the load list, this one includes NumberOfAxes.
constexpr std::array<std::string_view, 49> kSaveOrder = {
    "IniDescription", "NumberOfAxes", "Start Inhibit", "Block Inhibit", "ConfiguredAsImperial",
    "Imperial Places", "Metric_Places", "Default_Feed", "Home_Feed", "ArcFactor",
    "StopOnIllegalCodes", "Monochrome", "Mouse Hide", "Load_Tooling", "Verbose",
    "Sync Unit Indices", "Sync Axis Indices", "ListDir", "ListExt", "ToolDir", "ToolExt",
    "Point Filename", "ReverseDelay(ms)", "TurretIndexTime(ms)", "ColletOpenTime(ms)",
    "ColletCloseTime(ms)", "SpindleTime(ms)", "RelaySettleTime(ms)", "ClampDelay", "MachineType",
    "UsePentiumTimer", "ClearMDIPrompt", "HomeIsLimit", "First_Block", "Last_Block",
    "Add_First_Block", "Add_Last_Block", "M6JogUpdateDistances", "LinearRapids", "G04Letter",
    "G04InMS", "ArcIJKMode", "G8xReleaseLetter", "G8xDwellLetter", "G8xDwellInMS",
    "G8xPeckLetter", "G33IsLead", "Jump_Target", "RewindOnM30",
};

// An owning string is needed where the key is joined to a message with +, which a string_view does
// not support here.
std::string Key(std::string_view key) { return std::string(key); }

// Applies the treatments that reshape a text. An empty value is valid for each of them: substr(0,
// 1) of an empty text is empty, so a Letter setting can end up without a letter.
std::string TreatedText(const Setting& setting, const std::string& value) {
  switch (setting.treatment) {
    case T::Directory: return NormalDirectory(value);
    case T::Extension: return NormalExtension(value);
    case T::Letter: return value.substr(0, 1);
    default: return value;
  }
}

}  // namespace

const std::span<const Setting> AllSettings() { return kSettings; }
const std::span<const std::string_view> LoadOrder() { return kLoadOrder; }
const std::span<const std::string_view> SaveOrder() { return kSaveOrder; }

// The comparison is exact, including case and blanks, unlike the lookup of names in the file. The
// result points into the static table and is null for an unknown key.
const Setting* FindSetting(std::string_view key) {
  for (const Setting& setting : kSettings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

namespace {

// Resolves a key list to table rows, keeping its order. An unknown key would leave a null pointer,
// which the loops over these lists dereference without a test, so every listed key must be spelled
// exactly as in the table.
template <std::size_t N>
std::array<const Setting*, N> FindSettings(const std::array<std::string_view, N>& keys) {
  std::array<const Setting*, N> settings{};
  for (std::size_t i = 0; i < N; ++i) settings[i] = FindSetting(keys[i]);
  return settings;
}

}  // namespace

// The array is built on the first call and kept for the rest of the program, so the returned span
// stays valid and a load does not repeat the lookups by name.
const std::span<const Setting* const> LoadOrderSettings() {
  static const auto settings = FindSettings(kLoadOrder);
  return settings;
}

const std::span<const Setting* const> SaveOrderSettings() {
  static const auto settings = FindSettings(kSaveOrder);
  return settings;
}

// LoadSetting compares these names in upper case when it reads them back, so a new machine type
// needs an entry in both places.
std::string_view MachineTypeName(MachineType type) {
  switch (type) {
    case MachineType::LatheR: return "LatheR";
    case MachineType::LatheD: return "LatheD";
    case MachineType::MillDrill: return "MillDrill";
    case MachineType::NoType: return "NoType";
  }
  // Reached when the value matches none of the enumerators, which C++ allows for an enum.
  return "NoType";
}

// Examples: "C:\CNC\\" becomes "C:\CNC\", "parts" becomes "parts/", and "C:\a/b", which mixes the
// separators, gets "/". The ending lets DeriveToolPaths join directory and file name directly.
std::string NormalDirectory(std::string_view text) {
  // Both separators are read; the one the path already uses is appended (a bare name gets "/").
  std::string rest(text);
  while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/')) rest.pop_back();
  // Empty text stays empty; without this return an unset directory would turn into "/".
  if (rest.empty()) return rest;
  const bool dos = rest.find('\\') != std::string::npos && rest.find('/') == std::string::npos;
  rest.push_back(dos ? '\\' : '/');
  return rest;
}

// Strips the leading dots and puts one back, so "TL", ".TL" and "..TL" all give ".TL". The limit
// of four characters includes the dot: "NCFILE" becomes ".NCF". Text without anything but dots
// becomes empty instead of a lone dot.
std::string NormalExtension(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && text[first] == '.') ++first;
  std::string rest(text.substr(first));
  if (rest.empty()) return rest;
  return ("." + rest).substr(0, 4);
}

// Exactly one branch runs, chosen by the accessor type held in the variant. For numbers and
// booleans the fallback serves both a missing key and a value that does not parse, so neither of
// these ends the load; a RangeMs value outside its limits does. On that failure the field keeps
// what it held before.
bool LoadSetting(const Setting& setting, const IniFile& ini, MachineConfig& config,
                 ProblemText& problem) {
  const std::string section = Key(setting.section);
  const std::string key = Key(setting.key);
  const double fallback = setting.fallback;
  if (auto* field = std::get_if<Setting::BoolField>(&setting.field)) {
    (*field)(config) = ini.ReadBool(key, section, fallback != 0);
  } else if (auto* field16 = std::get_if<Setting::Int16Field>(&setting.field)) {
    // The value is read as a real, so a decimal fraction is accepted for a whole number of
    // milliseconds.
    if (setting.treatment == T::RangeMs) {
      // Rounding comes before the range test, so the limits apply to the number that is stored.
      // With a limit of 1000, 1000.4 rounds to 1000 and passes, 1000.5 rounds to 1001 and fails,
      // and -0.4 rounds to zero and passes.
      const double value = std::round(ini.ReadReal(key, section, fallback));
      if (value < 0 || value > setting.high) {
        problem.Set("Bad value for " + key);
        return false;
      }
      (*field16)(config) = static_cast<std::int16_t>(value);
    } else {
      (*field16)(config) = static_cast<std::int16_t>(
          ini.ReadInteger(key, section, static_cast<std::int32_t>(fallback)));
    }
  } else if (auto* field32 = std::get_if<Setting::Int32Field>(&setting.field)) {
    // Same rule as for the 16-bit fields. The ArcMode branch below narrows to a byte before it
    // tests the value, so 258 becomes 2 and is kept, while 256 becomes 0 and is stored as 1.
    if (setting.treatment == T::RangeMs) {
      const double value = std::round(ini.ReadReal(key, section, fallback));
      if (value < 0 || value > setting.high) {
        problem.Set("Bad value for " + key);
        return false;
      }
      (*field32)(config) = static_cast<std::int32_t>(value);
    } else if (setting.treatment == T::ArcMode) {
      // Held in one byte by the dialect: 0 and anything above 3 mean the first mode.
      const auto mode = static_cast<std::uint8_t>(
          ini.ReadInteger(key, section, static_cast<std::int32_t>(fallback)));
      (*field32)(config) = mode == 0 || mode > 3 ? 1 : mode;
    } else {
      (*field32)(config) = ini.ReadInteger(key, section, static_cast<std::int32_t>(fallback));
    }
  } else if (auto* real = std::get_if<Setting::RealField>(&setting.field)) {
    (*real)(config) = ini.ReadReal(key, section, fallback);
  } else if (auto* text = std::get_if<Setting::TextField>(&setting.field)) {
    std::string& target = (*text)(config);
    // The default has to be taken before the field is overwritten, because with KeepCurrent it is
    // the field's own present value.
    const std::string fallback_text =
        setting.treatment == T::KeepCurrent ? target : Key(setting.text_fallback);
    // A default passes through the same treatment as a value from the file, so table defaults must
    // already obey it; ".CNC", for instance, comes out unchanged.
    target = TreatedText(setting, ini.ReadString(key, section, fallback_text));
  } else if (auto* type = std::get_if<Setting::TypeField>(&setting.field)) {
    // A missing key selects NoType. A present name other than these four matches no branch and
    // leaves the type as it was, without ending the load.
    const std::string name = UpperCase(ini.ReadString(key, section, "NoType"));
    if (name == "LATHER") (*type)(config) = MachineType::LatheR;
    else if (name == "LATHED") (*type)(config) = MachineType::LatheD;
    else if (name == "MILLDRILL") (*type)(config) = MachineType::MillDrill;
    else if (name == "NOTYPE") (*type)(config) = MachineType::NoType;
  }
  return true;
}

// Writes the field as it stands, with no treatment or range test. The model is not const because
// the table's accessors take a MachineConfig& and return a reference that could be written
// through.
void SaveSetting(const Setting& setting, IniFile& ini, MachineConfig& config) {
  const std::string section = Key(setting.section);
  const std::string key = Key(setting.save_key);
  if (auto* field = std::get_if<Setting::BoolField>(&setting.field)) {
    ini.WriteBool(key, section, (*field)(config));
  } else if (auto* field16 = std::get_if<Setting::Int16Field>(&setting.field)) {
    ini.WriteInteger(key, section, (*field16)(config));
  } else if (auto* field32 = std::get_if<Setting::Int32Field>(&setting.field)) {
    ini.WriteInteger(key, section, (*field32)(config));
  } else if (auto* real = std::get_if<Setting::RealField>(&setting.field)) {
    ini.WriteReal(key, section, (*real)(config));
  } else if (auto* text = std::get_if<Setting::TextField>(&setting.field)) {
    ini.WriteString(key, section, (*text)(config));
  } else if (auto* type = std::get_if<Setting::TypeField>(&setting.field)) {
    // The type is stored by name rather than by number, so reordering the enum does not change the
    // meaning of existing files.
    ini.WriteString(key, section, std::string(MachineTypeName((*type)(config))));
  }
}

}  // namespace moltrane
