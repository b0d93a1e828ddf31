/*
 * Edits the RS-274 dialect and the M06 jog switch on a working copy whose letters are single
 * characters and whose arc mode is a zero-based choice. OK converts the copy back, stores it and
 * then checks the letters, keeping the window open while one is bad. Because of that order the
 * settings at opening are kept, and they are put back when the window is left by anything other
 * than OK.
 */
#include "ui/dialect_dialog.h"

#include <cstring>

#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {

constexpr int kWidth = 62, kHeight = 20;
constexpr int kCheckColumn = 4, kCheckValue = 31;
constexpr int kLetterColumn = 4, kLetterValue = 25;
constexpr int kButtonRow = 18;
constexpr int kOkId = 1, kCancelId = 2, kDefaultsId = 3;

// The zero character is ruled out by itself because strchr also finds the terminator of its list
// and would accept it.
bool GoodLetter(const std::string& letter) {
  return letter.size() == 1 && letter[0] != 0 && std::strchr(kDialectLetters, letter[0]) != nullptr;
}

// An empty letter becomes the zero character here and LetterText turns it back into an empty
// string, so an unset letter survives the round trip.
char FirstOf(const std::string& letter) { return letter.empty() ? '\0' : letter[0]; }
std::string LetterText(char letter) { return letter == '\0' ? std::string() : std::string(1, letter); }

// The dialect as the window edits it: the letters as single characters, the M06 switch of the
// General section beside them.
struct DialectFields {
  DialectConfig dialect;
  bool m6_jog_updates = false;
  char g04 = 0, g8x_dwell = 0, g8x_release = 0, g8x_peck = 0, jump = 0;
  int arc_mode = 0;  // ArcIJKMode - 1

  // Modes 1 to 3 become choices 0 to 2, so mode 2 selects ABS. Any other mode, such as 0 or 5,
  // selects INC and is stored as 1 on OK.
  DialectFields(const DialectConfig& d, bool m6)
      : dialect(d), m6_jog_updates(m6), g04(FirstOf(d.G04Letter)), g8x_dwell(FirstOf(d.G8xDwellLetter)),
        g8x_release(FirstOf(d.G8xReleaseLetter)), g8x_peck(FirstOf(d.G8xPeckLetter)), jump(FirstOf(d.Jump_Target)),
        arc_mode(d.ArcIJKMode >= 1 && d.ArcIJKMode <= 3 ? d.ArcIJKMode - 1 : 0) {}

  // Starts from the whole dialect, which already holds the check boxes' values since those fields
  // write straight into it. Dialect settings without a field in the window are carried through
  // unchanged.
  DialectConfig Stored() const {
    DialectConfig d = dialect;
    d.G04Letter = LetterText(g04);
    d.G8xDwellLetter = LetterText(g8x_dwell);
    d.G8xReleaseLetter = LetterText(g8x_release);
    d.G8xPeckLetter = LetterText(g8x_peck);
    d.Jump_Target = LetterText(jump);
    d.ArcIJKMode = arc_mode + 1;
    return d;
  }
};

}  // namespace

// Collects a message for every bad letter instead of stopping at the first. The messages come in
// the order of this table, not that of the window's fields.
std::vector<std::string> DialectLetterProblems(const DialectConfig& dialect) {
  const std::pair<const std::string*, const char*> checked[] = {
      {&dialect.G04Letter, "G04 dwell letter is|null or reserved (GMFTS)."},
      {&dialect.G8xReleaseLetter, "G8x Release letter is|null or reserved (GMFTS)."},
      {&dialect.G8xDwellLetter, "G8x Dwell letter is|null or reserved (GMFTS)."},
      {&dialect.G8xPeckLetter, "G8x Peck letter is|null or reserved (GMFTS)."},
      {&dialect.Jump_Target, "Jump Target is|null or reserved (GMFTS)."},
  };
  std::vector<std::string> problems;
  for (const auto& [letter, message] : checked)
    if (!GoodLetter(*letter)) problems.emplace_back(message);
  return problems;
}

void DialectDialog::Run() {
  MachineConfig& config = p_.machine.config;
  // Copies, not references: the OK button overwrites both settings, and these are what is restored
  // at the end.
  const DialectConfig opened = config.Dialect;
  const bool opened_m6 = config.General.M6JogUpdateDistances;
  DialectFields fields(opened, opened_m6);

  Form form(" RS-274 Dialect ", kWidth, kHeight);
  form.AddText(4, 1, "This page for special CAD/CAM compatibility.");
  form.AddText(4, 2, "Most users should leave these settings alone.");
  const std::pair<const char*, bool*> checks[] = {
      {"G00 Linear rapids", &fields.dialect.LinearRapids},
      {"G04 Dwells in ms", &fields.dialect.G04InMS},
      {"G82,83 Dwells in ms", &fields.dialect.G8xDwellInMS},
      {"G33 Programmed as lead", &fields.dialect.G33IsLead},
      {"M06 Jog Updates Location", &fields.m6_jog_updates},
      {"M30 Rewinds the program", &fields.dialect.RewindOnM30},
  };
  // The Defaults button finds the boxes by position, so its list of values must keep the order of
  // the checks above. A box added to one list must be added to the other.
  std::vector<CheckField*> check_fields;
  int row = 4;
  for (const auto& [label, value] : checks)
    check_fields.push_back(&form.Add<CheckField>(FieldPlace(kCheckColumn, row++, kCheckValue), label, value));
  const std::pair<const char*, char*> letters[] = {
      {"G04 Dwell letter:", &fields.g04},          {"G8x Dwell letter:", &fields.g8x_dwell},
      {"G8x Release letter:", &fields.g8x_release}, {"G8x Peck Letter:", &fields.g8x_peck},
      {"M97 Jump Target:", &fields.jump},
  };
  // The same holds for the letters and the characters the Defaults button shows.
  std::vector<LetterField*> letter_fields;
  row = 11;
  for (const auto& [label, value] : letters)
    letter_fields.push_back(&form.Add<LetterField>(FieldPlace(kLetterColumn, row++, kLetterValue), label, value));
  // After five letters from row 11 the counter stands at 16, so this text lands on row 15, beside
  // the jump target.
  form.AddText(kLetterValue + 3, row - 1, "M60/M98");
  auto& arc = form.Add<RadioField>(FieldPlace(36, 11), "Arc IJK Offsets:", &fields.arc_mode,
                                   ChoiceList("INC|ABS|FOL"));

  bool stored = false;
  form.AddButton(6, kButtonRow, kDialogOk, kOkId, ButtonKind::Command, [&](Form& f) {
    f.Commit();
    // Stored before the check, so a bad letter is in the configuration while the window stays
    // open. The operator then either corrects it and presses OK again or leaves, which restores
    // the old settings.
    config.Dialect = fields.Stored();
    config.General.M6JogUpdateDistances = fields.m6_jog_updates;
    stored = true;
    const std::vector<std::string> problems = DialectLetterProblems(config.Dialect);
    // Each bad letter gets a box of its own, so two bad letters mean two boxes to answer.
    for (const std::string& problem : problems) TellOperator(p_.machine.oper, " Error ", problem);
    return problems.empty() ? ButtonOutcome::Close : ButtonOutcome::Stay;
  });
  form.SetDefaultButton(kOkId);
  form.AddButton(22, kButtonRow, " ~D~efaults ", kDefaultsId, ButtonKind::Command, [&](Form&) {
    // The defaults come from a freshly made DialectConfig, with the M06 switch off, and take the
    // same conversion as the opened settings.
    const DialectFields standard(DialectConfig{}, false);
    const bool* values[] = {&standard.dialect.LinearRapids, &standard.dialect.G04InMS,
                            &standard.dialect.G8xDwellInMS, &standard.dialect.G33IsLead,
                            &standard.m6_jog_updates,       &standard.dialect.RewindOnM30};
    // Only the fields shown change here; the configuration is not written until OK, so Cancel
    // still drops the defaults.
    for (std::size_t i = 0; i < check_fields.size(); ++i) check_fields[i]->SetChecked(*values[i]);
    const char shown[] = {standard.g04, standard.g8x_dwell, standard.g8x_release, standard.g8x_peck, standard.jump};
    for (std::size_t i = 0; i < letter_fields.size(); ++i) letter_fields[i]->SetLetter(shown[i]);
    arc.SetIndex(standard.arc_mode);
    return ButtonOutcome::Stay;
  });
  form.AddButton(40, kButtonRow, kDialogCancel, kCancelId, ButtonKind::Cancel);
  const FormResult result = form.Run(p_.loop, p_.palette);
  // Without an earlier OK nothing was written and nothing needs restoring. After an OK refused for
  // a bad letter, leaving by another way puts both settings back.
  if (result.button != kOkId && stored) {
    config.Dialect = opened;
    config.General.M6JogUpdateDistances = opened_m6;
  }
}

}  // namespace moltrane
