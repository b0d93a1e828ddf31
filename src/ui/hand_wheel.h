#pragma once
// The jog hand wheel: a quadrature encoder on input lines 27 (A) and 28 (B), decoded one
// transition at a time between passes of the jog loop.
namespace moltrane {

// The count of one transition between two readings: 0 for none or for both inputs changed
// (a step was missed); with the state written AB, 10->00, 00->01, 01->11 and 11->10 count -1,
// the reverse transitions +1.
int QuadratureStep(bool a_before, bool b_before, bool a_now, bool b_now);

class HandWheel {
 public:
  // The count since the last reading; the first reading only remembers the inputs.
  int Read(bool a, bool b);
  void Forget() { seen_ = false; }

 private:
  bool seen_ = false;
  bool a_ = false, b_ = false;
};

}  // namespace moltrane
