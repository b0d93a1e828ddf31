#pragma once
// What tells the tool dialog from the fixture dialog: the table each edits and every text that
// differs between the two. The dialogs themselves are written once over these.
#include <array>
#include <cstdint>
#include <string>

namespace moltrane {

enum class OffsetKind : std::uint8_t { Tools, Fixtures };

struct OffsetDialogTexts {
  const char* window;           // the frame's title
  const char* number_label;     // "Tool: "
  const char* set_reference;    // the reference buttons
  const char* clear_reference;
  const char* measure;          // the measuring button
  // The first two help lines; the third is common to both dialogs.
  std::array<const char*, 2> help_set;
  std::array<const char*, 2> help_not_set;
  std::array<const char*, 2> reference_instructions;
  const char* save_title;
  const char* save_text;
  const char* erase_question;
  const char* erased;
};

const OffsetDialogTexts& TextsOf(OffsetKind kind);

using OffsetLines = std::array<std::string, 3>;

// The three help lines while the dialog waits, by whether its reference is set.
OffsetLines HelpLines(OffsetKind kind, bool reference_set);
// The three lines shown while jogging to the reference, and to measure entry `number`.
OffsetLines ReferenceInstructions(OffsetKind kind);
OffsetLines MeasureInstructions(OffsetKind kind, int number);

}  // namespace moltrane
