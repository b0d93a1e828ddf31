// The editor's text: lines and their ends, inserts and erasures across lines.
#include "tui/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moltrane {
namespace {

using End = TextBuffer::LineEnding;

// Checks the editor's buffer against tables of small files: how content is split into lines with
// their own ends, how it is put together again, and how edits change it. Each case loads its
// content with Assign, makes one edit at most and compares the whole Content(), so a line end that
// changed by mistake shows up as well. Lines and columns count from 0.
TEST(TextBuffer, LinesAndTheirEndsAsTheFileHadThem) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
    std::vector<End> ends;
    End style;
  };
  // An end closes its line and opens no further one, so "G90\nM30\n" is two lines, while empty
  // content is still one line without an end. In "blank lines" the first end is LF, but two of the
  // three are CRLF, and so is the style.
  const Case cases[] = {
      {"lf", "G90\nM30\n", {"G90", "M30"}, {End::Lf, End::Lf}, End::Lf},
      {"crlf", "G90\r\nM30\r\n", {"G90", "M30"}, {End::CrLf, End::CrLf}, End::CrLf},
      {"no last end", "G90\r\nM30", {"G90", "M30"}, {End::CrLf, End::None}, End::CrLf},
      {"empty", "", {""}, {End::None}, End::Lf},
      {"one empty line", "\n", {""}, {End::Lf}, End::Lf},
      {"blank lines", "\n\r\n\r\n", {"", "", ""}, {End::Lf, End::CrLf, End::CrLf}, End::CrLf},
      {"lone CR stays in the line", "A\rB\n", {"A\rB"}, {End::Lf}, End::Lf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer buffer;
    buffer.Assign(c.content);
    ASSERT_EQ(buffer.LineCount(), static_cast<int>(c.lines.size()));
    for (int i = 0; i < buffer.LineCount(); ++i) {
      EXPECT_EQ(buffer.Line(i), c.lines[static_cast<std::size_t>(i)]);
      EXPECT_EQ(buffer.EndOf(i), c.ends[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(buffer.Style(), c.style);
    EXPECT_EQ(buffer.Content(), c.content);
  }
}

TEST(TextBuffer, InsertsEraseAndTextAcrossLines) {
  struct Case {
    const char* name;
    std::string content;
    TextBuffer::Position from, to;  // insert at `from`; erase and read from `from` to `to`
    std::string insert;
    std::string after_insert;
    TextBuffer::Position end_of_insert;
    std::string after_erase;
    std::string text;
  };
  const Case cases[] = {
      {"within a line", "G01 X1\n", {0, 4}, {0, 6}, "Y2 ", "G01 Y2 X1\n", {0, 7}, "G01 \n", "X1"},
      {"line break, crlf", "AB\r\nC", {0, 1}, {1, 1}, "\n", "A\r\nB\r\nC", {1, 0}, "A", "B\nC"},
      {"lines into a line", "AB\nCD\n", {0, 1}, {1, 0}, "1\n2\n3", "A1\n2\n3B\nCD\n", {2, 1}, "ACD\n", "B\n"},
      {"the last line keeps having no end", "A\r\nB", {1, 1}, {1, 1}, "\nC", "A\r\nB\r\nC", {2, 1}, "A\r\nB", ""},
      {"erase in either order", "ABC\nDEF\n", {1, 1}, {0, 1}, "", "ABC\nDEF\n", {1, 1}, "AEF\n", "BC\nD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer inserted;
    inserted.Assign(c.content);
    EXPECT_EQ(inserted.Insert(c.from, c.insert), c.end_of_insert);
    EXPECT_EQ(inserted.Content(), c.after_insert);
    // A second buffer, because `from` and `to` refer to the content before the insert.
    TextBuffer erased;
    erased.Assign(c.content);
    EXPECT_EQ(erased.Text(c.from, c.to), c.text);
    erased.Erase(c.from, c.to);
    EXPECT_EQ(erased.Content(), c.after_erase);
  }
}

TEST(TextBuffer, AWholeLineAddedFirstOrLast) {
  struct Case {
    std::string content;
    int index;
    std::string after;
  };
  // An index equal to the line count appends. If the last line had no end, it gets one and the new
  // line has none. An empty buffer already counts as one line, hence index 1 and the leading "\n".
  const Case cases[] = {
      {"X1\r\nM30\r\n", 0, "G90\r\nX1\r\nM30\r\n"},
      {"X1\nM30", 2, "X1\nM30\nG90"},
      {"X1\r\nM30\r\n", 2, "X1\r\nM30\r\nG90\r\n"},
      {"", 1, "\nG90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextBuffer buffer;
    buffer.Assign(c.content);
    buffer.InsertLine(c.index, "G90");
    EXPECT_EQ(buffer.Content(), c.after);
  }
}

}  // namespace
}  // namespace moltrane
