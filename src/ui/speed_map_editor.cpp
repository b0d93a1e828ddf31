/*
 * Edits a speed map through a working copy, so the map itself changes only when OK is pressed.
 * SpeedMapRows holds the copy and the number of the first row shown; the form has sixteen pairs of
 * fields that are refilled for each page. Typed numbers live in the fields until keep_page stores
 * them in the copy, so the actions that page, search or accept call it first. OK then rebuilds the
 * map from the usable rows.
 */
#include "ui/speed_map_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tui/form.h"
#include "tui/form_fields.h"
#include "ui/spindle_speed_frame.h"

namespace moltrane {

namespace {

constexpr int kWidth = 56, kHeight = 20;
constexpr int kHeaderRow = 1, kFirstRow = 2;
constexpr int kNumberColumn = 2, kValueColumn = 7, kRpmColumn = 21, kRightColumn = 34;
constexpr int kValueWidth = 4, kRpmWidth = 10, kRpmDecimals = 2;
enum ButtonId { kGo = 1, kPrev, kNext, kReload, kOk, kCancel };

std::string RowNumber(int row) {
  char text[8];
  std::snprintf(text, sizeof text, "%4d", row);
  return text;
}

}  // namespace

// Emptying the rows first keeps a shorter list from leaving old rows behind it. Points beyond the
// last row are dropped, and the page position stays, so a reload shows the same rows again.
void SpeedMapRows::Load(const std::vector<SpeedPoint>& points) {
  rows_.fill({});
  const std::size_t count = std::min(points.size(), rows_.size());
  std::copy_n(points.begin(), count, rows_.begin());
}

std::vector<SpeedPoint> SpeedMapRows::Points() const {
  std::vector<SpeedPoint> points;
  for (const SpeedPoint& row : rows_)
    if (row.value != 0 && row.rpm > 0) points.push_back(row);
  return points;
}

// A whole number from 1 to 1023 is tried as a value first, and any other number goes straight to
// the rpm search. With row 1 = (10, 250) and row 2 = (20, 600), Find(20) gives 2 by value;
// Find(500) matches no value and gives 2 because 600 is the first rpm not below 500. The search
// follows row order and does not need sorted rows.
int SpeedMapRows::Find(double number) const {
  if (number >= 1 && number <= kRows && std::floor(number) == number) {
    for (int i = 0; i < kRows; ++i)
      if (rows_[static_cast<std::size_t>(i)].value == number) return i + 1;
  }
  for (int i = 0; i < kRows; ++i) {
    const SpeedPoint& row = rows_[static_cast<std::size_t>(i)];
    if (row.value != 0 && row.rpm >= number) return i + 1;
  }
  return 0;
}

// Clamping keeps all sixteen rows inside the table, as 1008 + 15 = 1023. Next from row 1001 asks
// for 1017 and gets 1008; Prev from row 5 asks for -11 and gets 1.
void SpeedMapRows::ShowFrom(int row) { first_ = std::clamp(row, 1, kLastFirst); }

void SpeedMapEditor::Run() {
  // The number is taken once, so the title, Reload and OK all refer to the same map.
  const int map_number = map_.CurrentMap();
  const bool valid = map_.Prepare();
  SpeedMapRows rows;
  rows.Load(map_.Points(map_number));

  Form form(" Edit: Speed Map No. " + std::to_string(map_number) + " (M" + std::to_string(39 + map_number) + ")",
            kWidth, kHeight);
  form.AddText(kValueColumn, kHeaderRow, "Value         RPM");
  if (!valid) form.AddText(kRightColumn, kHeaderRow, "Invalid Map");
  form.Add<GroupFrame>(kRightColumn, 3, 20, 5, " Goto Value / RPM ");

  // The sixteen rows' fields edit these; the working copy takes them back before every page.
  std::array<int, SpeedMapRows::kShown> values{};
  std::array<double, SpeedMapRows::kShown> rpms{};
  std::array<WholeField*, SpeedMapRows::kShown> value_fields{};
  std::array<RealField*, SpeedMapRows::kShown> rpm_fields{};
  std::array<int, SpeedMapRows::kShown> numbers{};
  // The fields are created once and reused for every page. They get pointers into the arrays
  // above, which therefore have to outlive the form's run.
  for (int i = 0; i < SpeedMapRows::kShown; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int row = kFirstRow + i;
    numbers[at] = form.AddText(kNumberColumn, row, RowNumber(i + 1));
    value_fields[at] = &form.Add<WholeField>(FieldPlace(kValueColumn, row, kValueColumn), "", &values[at], kValueWidth,
                                             0, SpeedMap::kMaxValue);
    rpm_fields[at] = &form.Add<RealField>(FieldPlace(kRpmColumn, row, kRpmColumn), "", &rpms[at], kRpmWidth,
                                          kRpmDecimals);
  }
  // Stores the fields under the current first row. It has to run before ShowFrom moves that row,
  // or the typed numbers would land in the rows of another page.
  auto keep_page = [&] {
    for (int i = 0; i < SpeedMapRows::kShown; ++i) {
      const auto at = static_cast<std::size_t>(i);
      rows.Row(rows.First() + i) = {static_cast<std::uint16_t>(value_fields[at]->Value()), rpm_fields[at]->Value()};
    }
  };
  auto show_page = [&](Form& shown) {
    for (int i = 0; i < SpeedMapRows::kShown; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const SpeedPoint& point = rows.Row(rows.First() + i);
      value_fields[at]->SetValue(point.value);
      rpm_fields[at]->SetValue(point.rpm);
      shown.SetText(numbers[at], RowNumber(rows.First() + i));
    }
    return ButtonOutcome::Stay;
  };
  auto page_to = [&](Form& shown, int first) {
    keep_page();
    rows.ShowFrom(first);
    return show_page(shown);
  };

  double goto_number = 0;
  auto& goto_field = form.Add<RealField>(FieldPlace(kRightColumn + 2, 4, kRightColumn + 2), "", &goto_number,
                                         kRpmWidth, kRpmDecimals);
  // The page is kept before the search so that numbers just typed can be found. The row found is
  // not always the top one: row 1015 is shown on the eighth line of the page that starts at 1008.
  form.AddButton(kRightColumn + 2, 6, "~G~o", kGo, ButtonKind::Command, [&](Form& shown) {
    keep_page();
    const int found = rows.Find(goto_field.Value());
    if (found == 0) {
      loop_.Term().Bell();
      return ButtonOutcome::Stay;
    }
    return page_to(shown, found);
  });
  form.AddButton(kRightColumn + 2, 9, "~P~rev", kPrev, ButtonKind::Command,
                 [&](Form& shown) { return page_to(shown, rows.First() - SpeedMapRows::kShown); });
  form.AddButton(kRightColumn + 2, 11, "~N~ext", kNext, ButtonKind::Command,
                 [&](Form& shown) { return page_to(shown, rows.First() + SpeedMapRows::kShown); });
  // Answer 0 is the first button, Yes; any other answer leaves the copy alone. The fields are not
  // kept here, since their contents are what the reload discards.
  form.AddButton(kRightColumn + 2, 13, "Re~l~oad", kReload, ButtonKind::Command, [&](Form& shown) {
    QuestionBox box;
    box.title = " Caution ";
    box.text = "Reloading the map will overwrite any|  changes you have made.  Continue?";
    box.buttons = {"   ~Y~es   ", "   ~N~o   "};
    if (op_.Ask(box) != 0) return ButtonOutcome::Stay;
    rows.Load(map_.Points(map_number));
    return show_page(shown);
  });
  // The map is emptied before the points go in, so rows blanked in the editor disappear from it.
  form.AddButton(kRightColumn + 2, 15, "~O~K", kOk, ButtonKind::Command, [&](Form&) {
    keep_page();
    map_.Clear(map_number);
    for (const SpeedPoint& point : rows.Points()) map_.AddPoint(map_number, point.value, point.rpm);
    return ButtonOutcome::Close;
  });
  form.AddButton(kRightColumn + 2, 17, "~C~ancel", kCancel, ButtonKind::Cancel);
  form.SetDefaultButton(kOk);
  // Fills the fields with the first page; until then they hold only the zeros of the arrays.
  show_page(form);
  form.Run(loop_, palette_);
}

}  // namespace moltrane
