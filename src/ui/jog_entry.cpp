/*
 * Runs jog mode with the caller's update flag and puts the former flag back afterwards.
 */
#include "ui/jog_entry.h"

namespace moltrane {

ResultCode KeyboardJogEntry::Jog(bool update_position) {
  const bool kept = jog_.update_position;
  jog_.update_position = update_position;
  const ResultCode result = jog_.Jog(false);
  jog_.update_position = kept;
  return result;
}

}  // namespace moltrane
