/*
 * Stores a text as entries of line text plus line end, and edits it by line and column. Assign
 * splits a file's content and picks the style from its ends; Content joins the entries again, each
 * with its own end. Insert, Erase and Text clamp their positions first, so one outside the text
 * acts at the nearest place inside. There is at least one line at any time, which Clamp and the
 * end position rely on.
 */
#include "tui/text_buffer.h"

#include <algorithm>
#include <utility>

namespace moltrane {

namespace {

std::string_view EndText(TextBuffer::LineEnding end) {
  switch (end) {
    case TextBuffer::LineEnding::Lf: return "\n";
    case TextBuffer::LineEnding::CrLf: return "\r\n";
    case TextBuffer::LineEnding::None: break;
  }
  return {};
}

}  // namespace

// "a\r\nb\n" becomes "a" with CrLf and "b" with Lf; the tie of one each makes the style Lf. Empty
// content still gives one empty line.
void TextBuffer::Assign(std::string_view content) {
  lines_.clear();
  int lf = 0, crlf = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t newline = content.find('\n', start);
    if (newline == std::string_view::npos) {
      // A final line end closes the last line; it does not open an empty one.
      if (start < content.size() || lines_.empty()) lines_.push_back({std::string(content.substr(start)), LineEnding::None});
      break;
    }
    std::size_t stop = newline;
    LineEnding end = LineEnding::Lf;
    // The test against start keeps an empty line from looking at the character before it. A "\r"
    // anywhere else stays in the line's text.
    if (stop > start && content[stop - 1] == '\r') {
      --stop;
      end = LineEnding::CrLf;
      ++crlf;
    } else {
      ++lf;
    }
    lines_.push_back({std::string(content.substr(start, stop - start)), end});
    start = newline + 1;
  }
  style_ = crlf > lf ? LineEnding::CrLf : LineEnding::Lf;
}

std::string TextBuffer::Content() const {
  std::size_t size = 0;
  for (const Entry& line : lines_) size += line.text.size() + 2;
  std::string content;
  content.reserve(size);
  for (const Entry& line : lines_) {
    content += line.text;
    content += EndText(line.end);
  }
  return content;
}

TextBuffer::Position TextBuffer::Clamp(Position at) const {
  // The line comes first, because the column's limit is the length of the line finally chosen.
  at.line = std::clamp(at.line, 0, LineCount() - 1);
  at.column = std::clamp(at.column, 0, Length(at.line));
  return at;
}

TextBuffer::Position TextBuffer::Insert(Position at, std::string_view text) {
  at = Clamp(at);
  Entry& first = lines_[static_cast<std::size_t>(at.line)];
  const auto column = static_cast<std::size_t>(at.column);
  std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) {
    first.text.insert(column, text);
    return {at.line, at.column + static_cast<int>(text.size())};
  }
  // The line is cut at the position: its head ends like new lines do, and the last inserted
  // line carries its tail and its old end.
  const std::string tail = first.text.substr(column);
  const LineEnding end = first.end;
  first.text.erase(column);
  first.text.append(text.substr(0, newline));
  first.end = style_;
  std::vector<Entry> added;
  // Inserting "x\ny" at column 2 of "abcd" leaves "abx" and adds "ycd"; the position returned is
  // column 1 of the new line.
  for (std::size_t start = newline + 1;; start = newline + 1) {
    newline = text.find('\n', start);
    if (newline == std::string_view::npos) {
      added.push_back({std::string(text.substr(start)) + tail, end});
      break;
    }
    added.push_back({std::string(text.substr(start, newline - start)), style_});
  }
  // Worked out before the move below empties the added strings. The last one already carries the
  // tail, which does not count as inserted.
  const Position after{at.line + static_cast<int>(added.size()),
                       static_cast<int>(added.back().text.size() - tail.size())};
  lines_.insert(lines_.begin() + at.line + 1, std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  return after;
}

void TextBuffer::Erase(Position from, Position to) {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  Entry& first = lines_[static_cast<std::size_t>(from.line)];
  if (from.line == to.line) {
    first.text.erase(static_cast<std::size_t>(from.column), static_cast<std::size_t>(to.column - from.column));
    return;
  }
  const Entry& last = lines_[static_cast<std::size_t>(to.line)];
  first.text.erase(static_cast<std::size_t>(from.column));
  first.text.append(last.text, static_cast<std::size_t>(to.column));
  // The joined line ends as the later one did, so erasing into a last line without an end keeps
  // the file without one.
  first.end = last.end;
  // Last, since it destroys the line that `last` refers to.
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
}

std::string TextBuffer::Text(Position from, Position to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to < from) std::swap(from, to);
  const std::string& first = Line(from.line);
  if (from.line == to.line)
    return first.substr(static_cast<std::size_t>(from.column), static_cast<std::size_t>(to.column - from.column));
  std::string text = first.substr(static_cast<std::size_t>(from.column));
  for (int line = from.line + 1; line < to.line; ++line) {
    // Joined by "\n" whatever the lines' own ends are, which is the form Insert takes.
    text += '\n';
    text += Line(line);
  }
  text += '\n';
  text += Line(to.line).substr(0, static_cast<std::size_t>(to.column));
  return text;
}

void TextBuffer::InsertLine(int index, std::string text) {
  index = std::clamp(index, 0, LineCount());
  if (index < LineCount()) {
    lines_.insert(lines_.begin() + index, Entry{std::move(text), style_});
    return;
  }
  Entry& last = lines_.back();
  const LineEnding end = last.end;
  // A line now follows the old last one, so it needs an end: adding "b" to a lone "a" without one
  // gives "a\nb" when the style is Lf.
  if (last.end == LineEnding::None) last.end = style_;
  lines_.push_back({std::move(text), end});
}

}  // namespace moltrane
