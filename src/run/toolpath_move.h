#pragma once
// One finished move of a toolpath, as the recorder hands it on: its kind and the commanded
// positions it ran between (machine coordinates, native units) and, for an arc, the circle it
// followed in its plane.
#include "config/modal_state.h"
#include "gcode/handler_motion.h"
#include "report/problem_text.h"

namespace moltrane {

struct ToolpathArc {
  Plane plane = Plane::XY;
  int first = 0, second = 0;  // the plane's axes, 1-based: angles run from first towards second
  int third = 0;              // the helix axis, 0 when the machine has none
  int direction = -1;         // -1 clockwise (G02), +1 counter-clockwise (G03)
  double centre_first = 0, centre_second = 0;  // machine coordinates
  double radius = 0;
  double start_angle = 0;  // radians, 0..2pi
  double sweep = 0;        // radians, 0 < sweep <= 2pi
  double helix = 0;        // travel of the helix axis
};

struct ToolpathMove {
  MoveKind kind = MoveKind::Feed;
  AxisReals start{}, end{};
  bool is_arc = false;
  ToolpathArc arc;
};

// Where the moves go. Take returns Ok, or Problem with the message left in `problem` (a drawing
// that could not be written): the run then stops at that move.
class ToolpathSink {
 public:
  virtual ~ToolpathSink() = default;
  virtual ResultCode Take(const ToolpathMove& move, ProblemText& problem) = 0;
};

}  // namespace moltrane
