#pragma once
// The sixty tool offsets and six fixture offsets, and the rule that turns the machine position
// into the program position the operator sees: machine position plus the offset of the fixture
// in use plus the offset of the tool in use, each in native units.
#include <array>
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "report/problem_text.h"
#include "report/result_code.h"

namespace moltrane {

constexpr int kToolCount = 60;
constexpr int kFixtureCount = 6;

struct OffsetEntry {
  std::string Description;
  std::array<double, kMaxAxes> Offset{};  // per axis, in the entry's units (degrees if rotary)
  bool ImperialMeasure = true;            // the offsets are in inches
  bool InvertMotion = false;              // tools only; kept, loaded and saved

  // A cleared entry: no description, no offsets, the program units of the moment.
  void Clear(bool imperial) { *this = OffsetEntry{{}, {}, imperial, false}; }
};

template <int Count>
struct OffsetTable {
  static constexpr int kCount = Count;
  std::array<OffsetEntry, Count> Entries;

  // Entry 1..Count.
  OffsetEntry& Entry(int number) { return Entries[static_cast<std::size_t>(number - 1)]; }
  const OffsetEntry& Entry(int number) const {
    return Entries[static_cast<std::size_t>(number - 1)];
  }
  void Clear(bool imperial) {
    for (OffsetEntry& entry : Entries) entry.Clear(imperial);
  }
};

using ToolTable = OffsetTable<kToolCount>;
using FixtureTable = OffsetTable<kFixtureCount>;

// The tables and the entries in use, as the offset rule needs them.
struct OffsetParts {
  const MachineConfig& config;
  MachineState& state;
  ModalState& modal;
  ToolTable& tools;
  FixtureTable& fixtures;
};

// The program position of each axis at `machine`: the fixture offset in use added, then the tool's.
std::array<double, kMaxAxes> OffsetPositions(const MachineConfig& config,
                                             const std::array<double, kMaxAxes>& machine,
                                             const ModalState& modal, const ToolTable& tools,
                                             const FixtureTable& fixtures);
// ProgramPosition from MachinePosition and the fixture and tool in use.
void ApplyOffsets(const MachineConfig& config, MachineState& state, const ModalState& modal,
                  const ToolTable& tools, const FixtureTable& fixtures);
inline void ApplyOffsets(OffsetParts& parts) {
  ApplyOffsets(parts.config, parts.state, parts.modal, parts.tools, parts.fixtures);
}

// Ok, or Problem with "Tool number " n " is out of range" for n outside 0..60.
ResultCode SelectTool(int number, OffsetParts& parts, ProblemText& problem);

// Every entry cleared with the program units of the moment.
void ClearTools(ToolTable& tools, const ModalState& modal);
void ClearFixtures(FixtureTable& fixtures, const ModalState& modal);

}  // namespace moltrane
