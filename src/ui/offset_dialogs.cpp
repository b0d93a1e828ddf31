/*
 * Forwards each desktop command to the file dialogs, the offset commands or the window, passing
 * file results to Report so that the operator hears of a failure.
 */
#include "ui/offset_dialogs.h"

namespace moltrane {

void OffsetDialogs::LoadToolingFile() { commands_.Report(files_.OpenOffsetFile({}, true)); }

void OffsetDialogs::SaveToolingFileAs() { commands_.Report(files_.SaveOffsetFile()); }

void OffsetDialogs::ManageTooling() { window_.Run(OffsetKind::Tools); }

void OffsetDialogs::ManageFixtures() { window_.Run(OffsetKind::Fixtures); }

void OffsetDialogs::EraseTools() { commands_.Erase(OffsetKind::Tools); }

void OffsetDialogs::EraseFixtures() { commands_.Erase(OffsetKind::Fixtures); }

}  // namespace moltrane
