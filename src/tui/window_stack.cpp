/*
 * Manages overlapping windows, kept from back to front, each holding in under_ the cells it
 * covers. Those saved cells may show parts of lower windows, so a window in the middle is taken
 * out by unwinding everything above it with UnwindTo and laying the rest again with Push. The
 * stack does not own its windows; each points back to it through stack_, and whichever is
 * destroyed first cuts the link. Keys go to the front window, mouse events to the topmost one
 * under the pointer.
 */
#include "tui/window_stack.h"

namespace moltrane {

Window::~Window() {
  // Close restores what lay beneath and draws other windows only, so no virtual Draw reaches this
  // half-destroyed one.
  if (stack_ != nullptr) stack_->Close(*this);
}

void Window::Draw(TextScreen& screen, const Palette& palette, bool in_front) const {
  const std::uint8_t frame = palette[Role::WindowFrame];
  screen.Fill(bounds_.left + 1, bounds_.top + 1, bounds_.right - 1, bounds_.bottom - 1, ' ',
              palette[Role::WindowText]);
  // The front window is told apart by its double lines.
  screen.Frame(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, frame, in_front, title_);
  DrawInside(screen, palette);
}

HandlerResult Window::Handle(const Event&) { return HandlerResult::Ignored; }

void Window::DrawInside(TextScreen&, const Palette&) const {}

WindowStack::~WindowStack() {
  // Windows that outlive the stack must not reach back into it.
  for (Window* window : windows_) window->stack_ = nullptr;
}

int WindowStack::IndexOf(const Window& window) const {
  for (std::size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i] == &window) return static_cast<int>(i);
  return -1;
}

std::vector<Window*> WindowStack::UnwindTo(int index) {
  // Topmost first, the reverse of how they were saved; otherwise an older area would be
  // overwritten by cells showing a window already removed. The index must be that of a window in
  // the stack.
  for (int i = static_cast<int>(windows_.size()) - 1; i >= index; --i) windows_[i]->under_.Restore(screen_);
  std::vector<Window*> above(windows_.begin() + index + 1, windows_.end());
  windows_.resize(static_cast<std::size_t>(index));
  return above;
}

void WindowStack::Push(Window& window) {
  // Done before the save, so that the cells kept under the new window show the old front with its
  // single frame.
  if (Window* front = Front()) front->Draw(screen_, palette_, false);
  window.under_.Take(screen_, window.bounds_);
  window.stack_ = this;
  windows_.push_back(&window);
  window.Draw(screen_, palette_, true);
}

void WindowStack::Open(Window& window) {
  if (window.stack_ == this) {
    BringToFront(window);
    return;
  }
  if (window.stack_ != nullptr) window.stack_->Close(window);
  Push(window);
}

void WindowStack::Close(Window& window) {
  const int index = IndexOf(window);
  if (index < 0) return;
  const std::vector<Window*> above = UnwindTo(index);
  window.stack_ = nullptr;
  for (Window* w : above) Push(*w);
  // When windows were laid again, the last Push has already drawn the front one as such; otherwise
  // the window now uncovered still has its single frame.
  if (above.empty())
    if (Window* front = Front()) front->Draw(screen_, palette_, true);
}

void WindowStack::BringToFront(Window& window) {
  const int index = IndexOf(window);
  if (index < 0 || index + 1 == static_cast<int>(windows_.size())) return;
  const std::vector<Window*> above = UnwindTo(index);
  // With A, B, C from back to front, raising A unwinds all three and pushes B, C, A.
  for (Window* w : above) Push(*w);
  Push(window);
}

void WindowStack::Refresh(Window& window) {
  const int index = IndexOf(window);
  if (index < 0) return;
  const int last = static_cast<int>(windows_.size()) - 1;
  // The windows above are drawn again too, since they may overlap this one.
  for (int i = index; i <= last; ++i) windows_[i]->Draw(screen_, palette_, i == last);
}

void WindowStack::Repainted() {
  const int last = static_cast<int>(windows_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    // Saved before the window draws itself and after those below have, so each area holds the new
    // background as it looks beneath that window.
    windows_[i]->under_.Take(screen_, windows_[i]->bounds_);
    windows_[i]->Draw(screen_, palette_, i == last);
  }
}

Window* WindowStack::WindowAt(int column, int row) const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->bounds_.Contains(column, row)) return *it;
  return nullptr;
}

HandlerResult WindowStack::Handle(const Event& event) {
  if (event.kind == Event::Kind::Key) {
    Window* front = Front();
    return front != nullptr ? front->Handle(event) : HandlerResult::Ignored;
  }
  Window* hit = WindowAt(event.mouse.column, event.mouse.row);
  if (hit == nullptr) return HandlerResult::Ignored;
  // Raised before it gets the event, so its handler's drawing is not covered; other mouse events
  // reach a window behind without raising it.
  if (event.IsClick() && hit != Front()) BringToFront(*hit);
  hit->Handle(event);
  // The window's cells are its own: a click there never falls through to the desktop.
  return HandlerResult::Handled;
}

}  // namespace moltrane
