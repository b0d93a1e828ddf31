/*
 * Gives each kind of move its lower-case name; a value outside the enumeration comes out as
 * "feed".
 */
#include "gcode/machine_motion.h"

namespace moltrane {

const char* MoveKindName(MoveKind kind) {
  switch (kind) {
    case MoveKind::Rapid: return "rapid";
    case MoveKind::Feed: return "feed";
    case MoveKind::Arc: return "arc";
    case MoveKind::Home: return "home";
    case MoveKind::Probe: return "probe";
    case MoveKind::Sync: return "sync";
  }
  return "feed";
}

}  // namespace moltrane
