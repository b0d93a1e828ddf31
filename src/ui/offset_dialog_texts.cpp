/*
 * Holds the wording of the two offset dialogs and assembles their three-line messages. A table per
 * kind supplies the parts that differ, TextsOf picks the table, and the line builders add the
 * shared third line. Callers get fresh strings from the builders but a reference to constant data
 * from TextsOf.
 */
#include "ui/offset_dialog_texts.h"

namespace moltrane {

namespace {

const char* const kPressSetOrCancel = "- press \"S\" to set, or \"C\" to cancel.";

// The strings fill OffsetDialogTexts by position. Swapping two of them still compiles and puts the
// wrong text on a button or question. The help lines are padded with blanks to 37 characters, so
// they keep one width whichever pair is shown.
const OffsetDialogTexts kToolTexts{
    " Set Tooling Offsets ",
    "Tool: ",
    " ~S~et Gage ",
    " ~C~lr Gage ",
    " Set ~T~ool ",
    {"Tooling reference has been set.      ", "Press \"Set Tool\" to use jog, or      "},
    {"Tooling reference is not set.        ", "Press \"Set Gage\" to set reference, or"},
    {"- Insert gage", "- Jog to Datum Location."},
    "Save Offsets?",
    "Tooling Offsets were modified | Update Tooling File?",
    "Erase current tool offsets?",
    "All tools set to zero...",
};

const OffsetDialogTexts kFixtureTexts{
    " Set Fixture Offsets ",
    "Fixture: ",
    " ~S~et Mstr ",
    " ~C~lr Mstr ",
    " Set ~F~ixt ",
    {"Master reference has been set.       ", "Press \"Fixture\" to use jog, or       "},
    {"Master reference has not been set.   ", "Press \"Set Mstr\" to set reference, or"},
    {"", "- Jog to master reference location.  "},
    " Save Offsets? ",
    "Fixture Offsets were modified | Update Tooling File?",
    "Erase current Fixture offsets?",
    "All fixtures set to zero...",
};

}  // namespace

const OffsetDialogTexts& TextsOf(OffsetKind kind) {
  // Every kind other than Tools gets the fixture texts, so a third kind would need its own case
  // here.
  return kind == OffsetKind::Tools ? kToolTexts : kFixtureTexts;
}

OffsetLines HelpLines(OffsetKind kind, bool reference_set) {
  const OffsetDialogTexts& texts = TextsOf(kind);
  if (reference_set) return {texts.help_set[0], texts.help_set[1], "\"Update\" to enter display values.    "};
  return {texts.help_not_set[0], texts.help_not_set[1], "use \"Update\" to enter values.        "};
}

OffsetLines ReferenceInstructions(OffsetKind kind) {
  const OffsetDialogTexts& texts = TextsOf(kind);
  return {texts.reference_instructions[0], texts.reference_instructions[1], kPressSetOrCancel};
}

OffsetLines MeasureInstructions(OffsetKind kind, int number) {
  const std::string n = std::to_string(number);
  if (kind == OffsetKind::Tools)
    return {"- Load Tool #" + n + ". Use the cursor keys  ", "  to adjust to the reference.        ", kPressSetOrCancel};
  return {"- Move to Fixture #" + n + ". Use the cursor ", "  keys to adjust to the reference.   ", kPressSetOrCancel};
}

}  // namespace moltrane
