#pragma once
// The terminal's full-screen mode, given up for a while when another program needs the
// terminal as a plain line terminal (the operator's shell) and taken again afterwards. The
// terminal backend implements it.
namespace moltrane {

class FullScreen {
 public:
  virtual ~FullScreen() = default;
  // The terminal's own modes back (line input, echo, the cursor shown, no mouse reports), the
  // screen cleared and the cursor at its top left.
  virtual void Leave() = 0;
  // The full-screen mode again; the terminal shows nothing of the program until every cell is
  // drawn anew, so the caller damages the whole screen and repaints it.
  virtual void Resume() = 0;
};

}  // namespace moltrane
