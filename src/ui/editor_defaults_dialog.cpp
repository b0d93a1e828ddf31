/*
 * Edits the block texts and their two switches in a form bound to a copy of the machine's Editor
 * settings, and assigns that copy back only when the form reports acceptance.
 */
#include "ui/editor_defaults_dialog.h"

#include "tui/choice_fields.h"
#include "tui/form.h"
#include "tui/form_fields.h"

namespace moltrane {

namespace {
constexpr int kWidth = 50, kHeight = 10;
constexpr int kBlockLength = 80, kBlockWidth = 20;
constexpr int kOkId = 1, kCancelId = 2;
}  // namespace

void EditorDefaultsDialog::Run() {
  // The fields write through pointers into `edited`, which is declared before the form and so
  // outlives it.
  EditorConfig edited = p_.machine.config.Editor;
  Form form(" Editor Defaults ", kWidth, kHeight);
  form.Add<TextField>(FieldPlace(2, 2, 15), "First Block:", &edited.First_Block, kBlockLength, kBlockWidth);
  form.Add<TextField>(FieldPlace(2, 4, 15), "Last Block:", &edited.Last_Block, kBlockLength, kBlockWidth);
  form.AddText(37, 2, "Existing");
  form.AddText(37, 3, "   Files:");
  form.Add<CheckField>(FieldPlace(2, 6, 17), "Prepend First", &edited.Add_First_Block);
  form.Add<CheckField>(FieldPlace(24, 6, 37), "Append Last", &edited.Add_Last_Block);
  form.AddButton(10, 8, kDialogOk, kOkId, ButtonKind::Accept);
  form.AddButton(28, 8, kDialogCancel, kCancelId, ButtonKind::Cancel);
  // The whole struct is assigned, in memory only; nothing here writes the configuration to a file.
  if (form.Run(p_.loop, p_.palette).accepted) p_.machine.config.Editor = edited;
}

}  // namespace moltrane
