#pragma once
// The geometry of a circular arc (and helix) in the selected plane: which axes, the centre,
// radius, start angle, sweep and the number of segments, from the arc's words.
#include <optional>
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "motion/step_plan.h"

namespace moltrane {

// The words of an arc block, already converted to native units. Axis and centre words are
// named by their place in the plane (first, second, third = helix).
struct ArcWords {
  std::optional<double> first, second, third;                // axis words
  std::optional<double> centre_first, centre_second;         // the plane's two centre words
  bool any_centre_word = false;                              // I, J or K present
  std::optional<double> radius;                              // R
};

struct ArcRequest {
  int direction = -1;  // -1 clockwise (G02), +1 counter-clockwise (G03)
  Plane plane = Plane::XY;
  bool incremental = false;  // G91
  int ijk_mode = 1;          // 1 relative to the start, 2 absolute, 3 as the axis words
  ArcWords words;
};

struct ArcGeometry {
  int first = 0, second = 0, third = 0;  // axis numbers 1..8; third 0: no helix axis
  AxisReals start{}, end{};              // program coordinates
  double centre_first = 0, centre_second = 0;  // program coordinates
  double radius = 0;
  double start_angle = 0;  // 0..2pi, from the first axis towards the second
  double sweep = 0;        // 0 < sweep <= 2pi
  bool full_circle = false;
  double dz = 0;           // helix travel
  std::int32_t segments = 0;
};

// The plane's letters: first, second, helix axis, and the two centre word letters.
struct PlaneLetters {
  char first, second, third, centre_first, centre_second;
};
PlaneLetters LettersOf(Plane plane);

// Ok with `geometry` filled, or Problem with the message set. `start` is the ProgramPosition.
bool ArcGeometryFor(const MachineConfig& config, const ArcRequest& request, const AxisReals& start,
                    ArcGeometry& geometry, std::string& message);

}  // namespace moltrane
