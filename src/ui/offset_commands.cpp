/*
 * Carries out the offset dialogs' commands on the tool and fixture tables, with the kind choosing
 * the table and the reference. Storing goes through Update, which Measure also uses, and sets the
 * modified flag that FinishDialog reads to decide whether to offer a save. Measuring depends on an
 * earlier SetReference for the same kind. Changes to a table are followed by OffsetsChanged, so
 * that positions and display agree with it.
 */
#include "ui/offset_commands.h"

#include <algorithm>

#include "config/modal_state.h"
#include "report/report_problem.h"

namespace moltrane {

namespace {
const char* const kYes = "   ~Y~es   ";
const char* const kNo = "   ~N~o   ";
const char* const kOk = "   ~O~K   ";

// Keeps the count within the fixed offset arrays, whatever the configuration says.
int AxesShown(const MachineConfig& config) { return std::clamp(config.AxisCount(), 0, kMaxAxes); }
}  // namespace

int OffsetCommands::Count(OffsetKind kind) { return kind == OffsetKind::Tools ? kToolCount : kFixtureCount; }

int OffsetCommands::Next(OffsetKind kind, int number) { return number >= Count(kind) ? 1 : number + 1; }

int OffsetCommands::Previous(OffsetKind kind, int number) { return number <= 1 ? Count(kind) : number - 1; }

OffsetEntry& OffsetCommands::Entry(OffsetKind kind, int number) {
  return kind == OffsetKind::Tools ? m_.tools.Entry(number) : m_.fixtures.Entry(number);
}

const OffsetEntry& OffsetCommands::Entry(OffsetKind kind, int number) const {
  return kind == OffsetKind::Tools ? m_.tools.Entry(number) : m_.fixtures.Entry(number);
}

OffsetFields OffsetCommands::Fields(OffsetKind kind, int number) const {
  const OffsetEntry& entry = Entry(kind, number);
  return OffsetFields{number, entry.Description, entry.Offset, entry.ImperialMeasure};
}

void OffsetCommands::Update(OffsetKind kind, OffsetFields& fields) {
  OffsetEntry& entry = Entry(kind, fields.number);
  entry.Description = fields.description;
  // Only the axes the dialog shows were edited; the others keep what the entry held.
  const int axes = AxesShown(m_.config);
  std::copy_n(fields.offsets.begin(), axes, entry.Offset.begin());
  entry.ImperialMeasure = fields.imperial;
  modified_ = true;
  OffsetsChanged();
  // The caller's fields are overwritten here, so anything needed from the stored entry must be
  // read before the call.
  fields = Fields(kind, Next(kind, fields.number));
}

const MeasuringReference& OffsetCommands::Reference(OffsetKind kind) const {
  return kind == OffsetKind::Tools ? gage_ : master_;
}

bool OffsetCommands::SetReference(OffsetKind kind) {
  // A cancelled jog leaves the earlier reference in force.
  if (!jog_.Position()) return false;
  MeasuringReference& reference = ReferenceOf(kind);
  reference.position = m_.state.CommandedPosition;
  reference.set = true;
  return true;
}

// The old position stays in the record but is not used while set is false.
void OffsetCommands::ClearReference(OffsetKind kind) { ReferenceOf(kind).set = false; }

bool OffsetCommands::Measure(OffsetKind kind, OffsetFields& fields) {
  const MeasuringReference& reference = Reference(kind);
  // Without a reference the jog is not even started.
  if (!reference.set || !jog_.Position()) return false;
  const bool native_inch = m_.config.General.ConfiguredAsImperial;
  for (int axis = 1; axis <= AxesShown(m_.config); ++axis) {
    const auto i = static_cast<std::size_t>(axis - 1);
    // Both positions are in native units, so the difference is taken first and converted
    // afterwards. A reference of 5.0 and a commanded position of 3.0 give an offset of 2.0.
    const double native = reference.position[i] - m_.state.CommandedPosition[i];
    fields.offsets[i] = m_.config.Axis(axis).IsLinear ? ToProgramUnits(native, fields.imperial, native_inch) : native;
  }
  // Stores the measurement at once, and so leaves the fields showing the following entry rather
  // than the one measured.
  Update(kind, fields);
  return true;
}

bool OffsetCommands::Erase(OffsetKind kind) {
  const OffsetDialogTexts& texts = TextsOf(kind);
  // An answer nobody gave (the go-on one) keeps the offsets.
  if (m_.oper.Ask({" Confirm? ", texts.erase_question, {kYes, kNo}, {}, true, 1}) != 0) return false;
  // The modal state goes along with the table being cleared, and the program position is
  // recomputed only after that.
  if (kind == OffsetKind::Tools) ClearTools(m_.tools, m_.modal);
  else ClearFixtures(m_.fixtures, m_.modal);
  OffsetsChanged();
  m_.oper.Ask({" Done ", texts.erased, {kOk}, {}, true, 0});
  return true;
}

void OffsetCommands::FinishDialog(OffsetKind kind) {
  if (!modified_) return;
  const OffsetDialogTexts& texts = TextsOf(kind);
  if (m_.oper.Ask({texts.save_title, texts.save_text, {kYes, kNo}, {}, true, 1}) != 0) return;
  // One file holds both tables, so saving from either dialog writes tools and fixtures together.
  Report(files_.SaveOffsetFile());
}

void OffsetCommands::OffsetsChanged() {
  ApplyOffsets(m_.config, m_.state, m_.modal, m_.tools, m_.fixtures);
  status_.Refresh();
}

void OffsetCommands::Report(ResultCode result) {
  if (result == ResultCode::Ok) return;
  const ProblemSettings settings{m_.config.General.Verbose, m_.config.General.StopOnIllegalCodes, m_.run.DryVerify()};
  ReportProblem(result, m_.problem, m_.oper, settings);
}

}  // namespace moltrane
