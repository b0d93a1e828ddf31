/*
 * Loads and saves the jog increments for both unit systems and the remapping of the jog keys. Each
 * unit table has ten shared elements, and an index per axis selects one of them. Key mappings are
 * stored as a pair of texts around a colon, each a key name or a decimal code. KeyText writes
 * these texts and JogKeyCode reads them back, so the two have to stay in step.
 */
#include "config/config_jog.h"

#include <algorithm>
#include <cstdio>

#include "config/ini_value.h"

namespace moltrane {

namespace {

constexpr const char* kKeyboardSection = "Jog_KeyBoard";

std::string IndexKey(int axis) { return "Axis " + std::to_string(axis) + " Index"; }
std::string ElementKey(int element) { return "Jog Element " + std::to_string(element); }

// Axes above axis_count keep the index they had, while all the elements are read, each missing one
// taking `fallback`.
void LoadTable(const IniFile& ini, const std::string& section, int axis_count, double fallback,
               JogUnitTable& table) {
  for (int n = 1; n <= axis_count; ++n) {
    // The index selects one of the ten elements; a value outside would point past the table.
    const std::int32_t index = ini.ReadInteger(IndexKey(n), section, 1);
    // An index of 0 becomes 1 and 14 becomes 10. The stored index counts from 1 like the keys in
    // the file, while the array slot is n - 1.
    table.AxisIndex[static_cast<std::size_t>(n - 1)] =
        static_cast<std::int16_t>(std::clamp(index, 1, kJogElements));
  }
  for (int e = 1; e <= kJogElements; ++e) {
    table.Element[static_cast<std::size_t>(e - 1)] = ini.ReadReal(ElementKey(e), section, fallback);
  }
}

void SaveTable(IniFile& ini, const std::string& section, int axis_count,
               const JogUnitTable& table) {
  for (int n = 1; n <= axis_count; ++n) {
    ini.WriteInteger(IndexKey(n), section, table.AxisIndex[static_cast<std::size_t>(n - 1)]);
  }
  for (int e = 1; e <= kJogElements; ++e) {
    ini.WriteReal(ElementKey(e), section, table.Element[static_cast<std::size_t>(e - 1)]);
  }
}

// `code` has to be below kJogKeyCount. A key without a name gives its number padded to three
// places, such as "  7"; JogKeyCode trims the blanks.
std::string KeyText(const JogKeyMap& keys, int code) {
  const std::string_view name = keys.Entry[static_cast<std::size_t>(code)].KeyName;
  if (!name.empty()) return std::string(name);
  char text[8];
  std::snprintf(text, sizeof text, "%3d", code);
  return text;
}

}  // namespace

void LoadJogTables(const IniFile& ini, int axis_count, JogIncrements& jog) {
  LoadTable(ini, "Imperial Jog", axis_count, 0.001, jog.Imperial);
  LoadTable(ini, "Metric Jog", axis_count, 0.01, jog.Metric);
}

void SaveJogTables(IniFile& ini, int axis_count, const JogIncrements& jog) {
  SaveTable(ini, "Imperial Jog", axis_count, jog.Imperial);
  SaveTable(ini, "Metric Jog", axis_count, jog.Metric);
}

// Names are tried before numbers, so a key named "5" wins over code 5. A text containing "$" can
// match only as a name.
std::optional<int> JogKeyCode(const JogKeyMap& keys, std::string_view text) {
  const std::string_view name = TrimBlanks(text);
  if (name.empty()) return std::nullopt;
  for (int code = 0; code < kJogKeyCount; ++code) {
    const std::string_view key_name = keys.Entry[static_cast<std::size_t>(code)].KeyName;
    if (!key_name.empty() && SameName(key_name, name)) return code;
  }
  const std::optional<std::int32_t> code = ParseIniInteger(name);
  if (code && *code >= 0 && *code < kJogKeyCount && name.find('$') == std::string_view::npos) {
    return *code;
  }
  return std::nullopt;
}

// Codes that no line mentions keep the mapping they had. The text before the colon picks the key,
// not the number in MappedKey, so if two lines name the same key the higher number wins.
void LoadJogKeyMap(const IniFile& ini, JogKeyMap& keys, Reporter& reporter) {
  for (int n = 0; n < kJogKeyCount; ++n) {
    const std::string value = ini.ReadString("MappedKey" + std::to_string(n), kKeyboardSection, "");
    if (value.empty()) continue;
    reporter.Trace("Remapping: " + value);
    const auto colon = value.find(':');
    const std::optional<int> from =
        colon == std::string::npos ? std::nullopt : JogKeyCode(keys, value.substr(0, colon));
    const std::optional<int> to =
        colon == std::string::npos ? std::nullopt : JogKeyCode(keys, value.substr(colon + 1));
    // A value without a colon ends here too, as both sides are then empty; the remaining lines are
    // still read.
    if (!from || !to) {
      reporter.Trace("   *** Error: Invalid KeyName(s) ***");
      continue;
    }
    keys.Entry[static_cast<std::size_t>(*from)].MappedCode = static_cast<std::uint8_t>(*to);
  }
}

void SaveJogKeyMap(IniFile& ini, const JogKeyMap& keys) {
  for (int code = 0; code < kJogKeyCount; ++code) {
    const int mapped = keys.Entry[static_cast<std::size_t>(code)].MappedCode;
    // A key mapped to itself is left out. If unnamed code 30 is mapped to unnamed code 48,
    // MappedKey30 gets " 30: 48".
    if (mapped == code) continue;
    ini.WriteString("MappedKey" + std::to_string(code), kKeyboardSection,
                    KeyText(keys, code) + ":" + KeyText(keys, mapped));
  }
}

}  // namespace moltrane
