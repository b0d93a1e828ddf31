// Windows in z-order: each puts back what was under it, whichever order they close in; a click
// brings a window to the front by the cell it hit; keys go to the front window.
#include "tui/window_stack.h"

#include <gtest/gtest.h>

#include "widget_fixture.h"

namespace moltrane {
namespace {

// A window that writes its name inside and counts what it was given.
class NamedWindow : public Window {
 public:
  // The title is the name between blanks, which is why a test can search the top row for " C ".
  NamedWindow(const Rect& bounds, const std::string& name) : Window(bounds, " " + name + " "), name_(name) {}
  // Whatever is not a key counts as a click. The answer is Handled each time, so Ignored from the
  // stack tells that no window took the event.
  HandlerResult Handle(const Event& event) override {
    (event.kind == Event::Kind::Key ? keys : clicks)++;
    return HandlerResult::Handled;
  }
  int keys = 0, clicks = 0;

 protected:
  void DrawInside(TextScreen& screen, const Palette& palette) const override {
    screen.Write(Bounds().left + 1, Bounds().top + 1, name_, palette[Role::WindowText]);
  }

 private:
  std::string name_;
};

// Columns 35 to 40 of rows 10 to 12 belong to all three. B and C also overlap to the right of A,
// as at column 45, row 11.
const Rect kA{5, 3, 40, 15}, kB{30, 10, 70, 20}, kC{35, 2, 50, 12};

// The screen as it is when only the given windows opened, in that order, over the background.
TextScreen Opened(const std::vector<Rect>& rects) {
  WidgetRig rig;
  WindowStack stack(rig.screen, rig.palette);
  // Declared after the stack, so the windows are destroyed while the stack and the screen still
  // exist.
  std::vector<std::unique_ptr<NamedWindow>> windows;
  const char* names[] = {"A", "B", "C"};
  for (const Rect& r : rects) {
    // The name follows from the rectangle, so the reference picture carries the same titles and
    // text as Rig3.
    const char* name = r == kA ? names[0] : r == kB ? names[1] : names[2];
    windows.push_back(std::make_unique<NamedWindow>(r, name));
    stack.Open(*windows.back());
  }
  // The screen is copied out before the local windows are destroyed, so the copy still shows them
  // open.
  return rig.screen;
}

// The order of the members matters: the background is copied before the constructor body opens a
// window, and the windows, declared last, are destroyed before the stack.
struct Rig3 {
  WidgetRig rig;
  WindowStack stack{rig.screen, rig.palette};
  TextScreen background = rig.screen;
  NamedWindow a{kA, "A"}, b{kB, "B"}, c{kC, "C"};
  Rig3() {
    stack.Open(a);
    stack.Open(b);
    stack.Open(c);
  }
};

TEST(WindowStack, TheFrontWindowHasTheDoubleFrame) {
  Rig3 r;
  EXPECT_EQ(r.stack.Front(), &r.c);
  // In code page 437, 201 is a double corner, while 218 and 217 are single ones: only the front
  // window may have the double frame.
  EXPECT_EQ(r.rig.screen.At(kC.left, kC.top).code, 201);
  EXPECT_EQ(r.rig.screen.At(kA.left, kA.top).code, 218);
  EXPECT_EQ(r.rig.screen.At(kB.right, kB.bottom).code, 217);
  EXPECT_EQ(r.rig.screen.TextAt(kA.left + 1, kA.top + 1, 1), "A");
  EXPECT_EQ(r.rig.screen.At(kA.left, kA.top).attribute, r.rig.Attr(Role::WindowFrame));
  EXPECT_GT(r.rig.ColumnOf(kC.top, " C "), kC.left);
}

TEST(WindowStack, ClosingInAnyOrderLeavesTheScreenAsIfTheOthersAloneHadOpened) {
  struct Case {
    const char* name;
    std::vector<char> close;
    std::vector<Rect> remaining;
  };
  // The remaining rectangles are listed from back to front, because Opened opens them in that
  // order and the last one gets the front frame.
  const std::vector<Case> cases = {
      {"the front one", {'C'}, {kA, kB}},
      {"one in the middle", {'B'}, {kA, kC}},
      {"the one at the back", {'A'}, {kB, kC}},
      {"two of them", {'A', 'C'}, {kB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig3 r;
    for (char name : c.close) r.stack.Close(name == 'A' ? r.a : name == 'B' ? r.b : r.c);
    // The comparison with a freshly built screen covers characters and attributes, so a frame left
    // in the wrong style shows as well as a hole.
    EXPECT_EQ(FirstDifference(r.rig.screen, Opened(c.remaining)), "");
  }
  Rig3 r;
  // Middle, front, back: an order that is neither that of opening nor its reverse. The casts give
  // the list one element type.
  for (Window* w : {static_cast<Window*>(&r.b), static_cast<Window*>(&r.c), static_cast<Window*>(&r.a)})
    r.stack.Close(*w);
  EXPECT_EQ(FirstDifference(r.rig.screen, r.background), "");
  EXPECT_EQ(r.stack.Front(), nullptr);
}

TEST(WindowStack, AClickBringsTheWindowUnderItsCellToTheFront) {
  struct Case {
    const char* name;
    int column, row;
    char front;      // after the click
    char clicked;    // the window given the click; 0: none
    std::vector<Rect> order;
  };
  // Column 6, row 4 lies left of B and C, so only A has it. Column 36, row 11 lies in all three,
  // and the front one must win. Column 75, row 22 lies outside them all.
  const std::vector<Case> cases = {
      {"on a cell of A that nothing covers", 6, 4, 'A', 'A', {kB, kC, kA}},
      {"where all three overlap: C is on top", 36, 11, 'C', 'C', {kA, kB, kC}},
      {"on B's frame", kB.right, kB.bottom, 'B', 'B', {kA, kC, kB}},
      {"on the desktop", 75, 22, 'C', 0, {kA, kB, kC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig3 r;
    const Event click = Event::Of(MouseEvent{MouseButton::Left, true, c.column, c.row});
    EXPECT_EQ(r.stack.Handle(click), c.clicked ? HandlerResult::Handled : HandlerResult::Ignored);
    const Window* front = c.front == 'A'   ? static_cast<Window*>(&r.a)
                          : c.front == 'B' ? static_cast<Window*>(&r.b)
                                           : &r.c;
    EXPECT_EQ(r.stack.Front(), front);
    // The sum over all windows would also show a click passed on to a window underneath.
    EXPECT_EQ(r.a.clicks + r.b.clicks + r.c.clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(FirstDifference(r.rig.screen, Opened(c.order)), "");
  }
}

TEST(WindowStack, KeysGoToTheFrontWindowAndRaisingThenClosingPutsBackTheBackground) {
  Rig3 r;
  r.stack.Handle(Event::Of(KeyEvent{keys::kF2, 0}));
  EXPECT_EQ(r.c.keys, 1);
  // The order from the back is now B, C, A: raising A must leave the other two as they were to
  // each other.
  r.stack.BringToFront(r.a);
  r.stack.Handle(Event::Of(KeyEvent{keys::kF2, 0}));
  EXPECT_EQ(r.a.keys, 1);
  EXPECT_EQ(r.stack.WindowAt(45, 11), &r.c);  // C still over B
  EXPECT_EQ(r.stack.WindowAt(36, 11), &r.a);  // and A over both
  // Closed in an order unlike both the opening and the stacking order, so what was saved under
  // each window must have followed the raise.
  r.stack.Close(r.c);
  r.stack.Close(r.a);
  r.stack.Close(r.b);
  EXPECT_EQ(FirstDifference(r.rig.screen, r.background), "");
  EXPECT_EQ(r.stack.Handle(Event::Of(KeyEvent{keys::kF2, 0})), HandlerResult::Ignored);
}

TEST(WindowStack, AWindowDestroyedOpenIsClosedFirst) {
  WidgetRig rig;
  const TextScreen background = rig.screen;
  WindowStack stack(rig.screen, rig.palette);
  NamedWindow a(kA, "A");
  stack.Open(a);
  {
    // The inner scope ends with b still open. Its destruction has to take it off the stack and put
    // back what it covered, or the stack would keep a pointer to a dead window.
    NamedWindow b(kB, "B");
    stack.Open(b);
  }
  EXPECT_EQ(stack.Windows().size(), 1U);
  EXPECT_EQ(FirstDifference(rig.screen, Opened({kA})), "");
  stack.Close(a);
  EXPECT_EQ(FirstDifference(rig.screen, background), "");
}

TEST(WindowStack, RepaintedTakesTheNewDesktopUnderTheWindows) {
  Rig3 r;
  // The fill paints over the open windows too, as a redrawn desktop would. The copy taken next is
  // therefore the desktop without windows.
  r.rig.screen.Fill(1, 1, 80, 25, 176, 0x17);
  const TextScreen desktop = r.rig.screen;
  // Draws the windows again over the new desktop, which the closings below must then put back
  // instead of the old background.
  r.stack.Repainted();
  EXPECT_EQ(r.rig.screen.TextAt(kA.left + 1, kA.top + 1, 1), "A");
  r.stack.Close(r.a);
  r.stack.Close(r.b);
  r.stack.Close(r.c);
  EXPECT_EQ(FirstDifference(r.rig.screen, desktop), "");
}

}  // namespace
}  // namespace moltrane
