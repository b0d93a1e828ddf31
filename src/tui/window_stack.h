#pragma once
// Framed windows in z-order. Each window takes what was under it when it is opened and puts it
// back when it closes; the front one has the keys and a double frame, the others a single one.
// A click on a window that is not in front brings it there first, found by the cell it hit.
//
// Closing or raising a window that others cover is done by unwinding: the windows above it put
// back what was under them, from the front down, which leaves the screen as it was before the
// window opened; then it is taken out (or put on top) and the others open again over it. This
// holds as long as nothing else draws where the windows are while they are open; after the
// desktop was painted again under them, Repainted() takes their backgrounds anew.
#include <string>
#include <vector>

#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/rect.h"
#include "tui/saved_area.h"

namespace moltrane {

class WindowStack;

class Window {
 public:
  Window(const Rect& bounds, std::string title) : bounds_(bounds), title_(std::move(title)) {}
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const Rect& Bounds() const { return bounds_; }
  const std::string& Title() const { return title_; }
  bool IsOpen() const { return stack_ != nullptr; }

  // Paints the whole rectangle: the frame with the title, then what is inside.
  void Draw(TextScreen& screen, const Palette& palette, bool in_front) const;
  // An event for this window (keys when in front, mouse events on its cells).
  virtual HandlerResult Handle(const Event& event);

 protected:
  // A window whose title follows what it shows; drawn with the next Draw.
  void SetTitle(std::string title) { title_ = std::move(title); }
  // The cells inside the frame; the frame is drawn already.
  virtual void DrawInside(TextScreen& screen, const Palette& palette) const;

 private:
  friend class WindowStack;
  Rect bounds_;
  std::string title_;
  WindowStack* stack_ = nullptr;
  SavedArea under_;
};

class WindowStack {
 public:
  WindowStack(TextScreen& screen, const Palette& palette) : screen_(screen), palette_(palette) {}
  ~WindowStack();
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;

  // Opens the window in front (a window already open is brought to the front).
  void Open(Window& window);
  // Puts back what was under it; the windows that covered it are drawn again.
  void Close(Window& window);
  void BringToFront(Window& window);
  // Draws the window again, and the ones in front of it over it (after its contents changed).
  void Refresh(Window& window);
  // After the desktop was painted again under every window: takes what is under each anew and
  // draws them all, from the back.
  void Repainted();

  Window* Front() const { return windows_.empty() ? nullptr : windows_.back(); }
  // The front-most window that covers the cell, or none.
  Window* WindowAt(int column, int row) const;
  // Back to front.
  const std::vector<Window*>& Windows() const { return windows_; }

  // Keys go to the front window; a mouse event to the window under its cell, a click bringing
  // that window to the front first. Ignored when no window takes it.
  HandlerResult Handle(const Event& event);

 private:
  int IndexOf(const Window& window) const;
  // Puts back what was under the windows from the front down to `index`, which leaves the
  // screen as it was before that window opened; returns the windows above it, back to front.
  std::vector<Window*> UnwindTo(int index);
  void Push(Window& window);

  TextScreen& screen_;
  const Palette& palette_;
  std::vector<Window*> windows_;
};

}  // namespace moltrane
