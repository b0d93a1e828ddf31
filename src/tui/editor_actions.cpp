// What each action of the editor's key bindings does to the text, the cursor and the mark.
#include <algorithm>
#include <string_view>

#include "tui/editor_window.h"
#include "tui/text_find.h"

namespace moltrane {

namespace {

// The column must lie within the line; the callers test their bounds before asking.
bool Blank(const std::string& line, int column) {
  const char c = line[static_cast<std::size_t>(column)];
  return c == ' ' || c == '\t';
}

// Words are what lies between blanks: a G-code word such as is one.
int WordRightOf(const std::string& line, int column) {
  // First the rest of the current word, then the blanks behind it: in "G01 X10" column 0 goes to 3
  // and then to 4, the start of the next word. Without a next word the result is the line's
  // length.
  const int length = static_cast<int>(line.size());
  while (column < length && !Blank(line, column)) ++column;
  while (column < length && Blank(line, column)) ++column;
  return column;
}

int WordLeftOf(const std::string& line, int column) {
  // Stepping back first lets a cursor at the start of a word reach the word before: in "G01 X10"
  // column 4 passes the blank at 3 and ends at 0, while column 7 ends at 4.
  --column;
  while (column > 0 && Blank(line, column)) --column;
  while (column > 0 && !Blank(line, column - 1)) --column;
  return std::max(column, 0);
}

}  // namespace

// Movements only shift the cursor and the mark; the other actions may change the text, and those
// that do report it through Changed.
void EditorWindow::Perform(EditorCommand command) {
  if (IsMovement(command.action)) {
    // The anchor is taken before the cursor moves, and an existing one stays, so repeated marking
    // movements stretch one mark from its first position. A plain movement drops it.
    if (!command.marking) anchor_.reset();
    else if (!anchor_) anchor_ = cursor_;
    Move(command.action);
    KeepCursorInView();
    return;
  }
  switch (command.action) {
    case EditorAction::NewLine:
      DeleteSelection();
      Place(buffer_.Insert(cursor_, "\n"));
      Changed();
      break;
    case EditorAction::DeleteLeft: {
      // Deleting a mark is the whole action; the character before it stays.
      if (DeleteSelection() || cursor_ == Position{}) break;
      // At column 0 the range runs from the end of the line above, so erasing it removes the line
      // break and joins the two lines.
      const Position from = cursor_.column > 0 ? Position{cursor_.line, cursor_.column - 1}
                                               : Position{cursor_.line - 1, buffer_.Length(cursor_.line - 1)};
      buffer_.Erase(from, cursor_);
      Place(from);
      Changed();
      break;
    }
    case EditorAction::DeleteRight: {
      if (DeleteSelection() || cursor_ == buffer_.End()) break;
      const Position to = cursor_.column < buffer_.Length(cursor_.line) ? Position{cursor_.line, cursor_.column + 1}
                                                                       : Position{cursor_.line + 1, 0};
      buffer_.Erase(cursor_, to);
      Place(cursor_);
      Changed();
      break;
    }
    case EditorAction::ToggleOverwrite:
      overwrite_ = !overwrite_;
      break;
    case EditorAction::Cut:
      if (!HasSelection()) break;
      // The text must be fetched before the deletion, which clears the anchor. With no mark the
      // clipboard keeps its old text.
      clipboard_->Set(SelectedText());
      DeleteSelection();
      break;
    case EditorAction::Copy:
      if (HasSelection()) clipboard_->Set(SelectedText());
      break;
    case EditorAction::Paste:
      // Tested before the mark is deleted, so pasting from an empty clipboard leaves the marked
      // text alone.
      if (clipboard_->Empty()) break;
      DeleteSelection();
      Place(buffer_.Insert(cursor_, clipboard_->Text()));
      Changed();
      break;
    case EditorAction::Close:
      RequestClose();
      // Leaves at once, so the window's view is not touched after the close request.
      return;
    default:
      break;
  }
  KeepCursorInView();
}

void EditorWindow::Move(EditorAction action) {
  const int last = LineCount() - 1;
  // At least one row, so that a page movement still advances in a window with no visible rows.
  const int rows = std::max(1, VisibleRows());
  const int length = buffer_.Length(cursor_.line);
  const std::string& line = buffer_.Line(cursor_.line);
  // Up and down aim at the goal column, which a short line on the way does not change.
  const auto vertical = [this](int to_line) { cursor_ = buffer_.Clamp({to_line, goal_column_}); };
  switch (action) {
    case EditorAction::CharLeft:
      if (cursor_.column > 0) Place({cursor_.line, cursor_.column - 1});
      else if (cursor_.line > 0) Place({cursor_.line - 1, buffer_.Length(cursor_.line - 1)});
      break;
    case EditorAction::CharRight:
      if (cursor_.column < length) Place({cursor_.line, cursor_.column + 1});
      else if (cursor_.line < last) Place({cursor_.line + 1, 0});
      break;
    case EditorAction::LineUp:
      vertical(std::max(cursor_.line - 1, 0));
      break;
    case EditorAction::LineDown:
      vertical(std::min(cursor_.line + 1, last));
      break;
    case EditorAction::PageUp:
      // View and cursor go up by the same amount, so the cursor keeps its screen row until either
      // stops at 0.
      top_ = std::max(top_ - rows, 0);
      vertical(std::max(cursor_.line - rows, 0));
      break;
    case EditorAction::PageDown:
      // The last page stays full; a view already further down (after a find) stays.
      top_ = std::max(top_, std::min(top_ + rows, std::max(LineCount() - rows, 0)));
      vertical(std::min(cursor_.line + rows, last));
      break;
    case EditorAction::LineStart:
      Place({cursor_.line, 0});
      break;
    case EditorAction::LineEnd:
      Place({cursor_.line, length});
      break;
    case EditorAction::WordLeft:
      if (cursor_.column > 0) Place({cursor_.line, WordLeftOf(line, cursor_.column)});
      else if (cursor_.line > 0) Place({cursor_.line - 1, buffer_.Length(cursor_.line - 1)});
      break;
    case EditorAction::WordRight:
      if (cursor_.column < length) Place({cursor_.line, WordRightOf(line, cursor_.column)});
      else if (cursor_.line < last) Place({cursor_.line + 1, 0});
      break;
    case EditorAction::TextStart:
      Place({});
      break;
    case EditorAction::TextEnd:
      Place(buffer_.End());
      break;
    default:
      break;
  }
}

void EditorWindow::Type(char c) {
  const bool replaced_mark = DeleteSelection();
  // A character typed over a mark is inserted even in overwrite mode, or it would also replace the
  // one behind the mark. At the end of a line it is inserted too, as there is nothing to replace.
  if (overwrite_ && !replaced_mark && cursor_.column < buffer_.Length(cursor_.line)) {
    buffer_.Replace(cursor_, c);
    Place({cursor_.line, cursor_.column + 1});
  } else {
    Place(buffer_.Insert(cursor_, std::string_view(&c, 1)));
  }
  Changed();
  KeepCursorInView();
}

bool EditorWindow::DeleteSelection() {
  if (!HasSelection()) {
    // An anchor left behind with nothing marked would turn the text typed next into a mark.
    anchor_.reset();
    return false;
  }
  // The cursor may stand before or behind the anchor; the earlier of the two is where the text
  // closes up.
  const Position from = std::min(*anchor_, cursor_);
  buffer_.Erase(*anchor_, cursor_);
  anchor_.reset();
  Place(from);
  Changed();
  return true;
}

std::string EditorWindow::SelectedText() const { return HasSelection() ? buffer_.Text(*anchor_, cursor_) : std::string(); }

bool EditorWindow::Find(std::string_view text) {
  const std::optional<Position> found = FindText(buffer_, text, cursor_.line + 1);
  if (!found) return false;
  anchor_.reset();
  Place(*found);
  // The found line becomes the top row, even where fewer lines than a full page follow it.
  top_ = found->line;
  KeepCursorInView();
  return true;
}

}  // namespace moltrane
