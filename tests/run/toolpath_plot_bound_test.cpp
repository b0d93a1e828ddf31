// The toolpath picture of a long program stays small whatever the program does: passes over the
// same area again and again are drawn once, each pass that draws something new is still there,
// and even a path that never comes back keeps the picture under its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "headless_rig.h"
#include "run/drawn_pixels.h"
#include "run/svg_plot.h"
#include "svg_reading.h"

namespace moltrane {
namespace {

using testing::HeadlessRig;
using testing::PathCommand;
using testing::ReadView;

TEST(DrawnPixels, AMoveIsNewOnlyWhereItDrawsACellNotYetDrawnSo) {
  // Cells of 0.01 over 0..1, X0.5 Y0.5 in the middle of one: a feed along Y0.5 from X0.1 to
  // X0.9 is drawn first, through the middle of its cells. Y0.505 is an edge between two rows.
  struct Step {
    double h0, v0, h1, v1;
    bool rapid;
    double depth;
    bool expected;
  };
  struct Case {
    const char* name;
    bool banded;
    std::vector<Step> after;  // each after the first feed and the ones before it
    bool coarser = false;     // the cell doubled before the last step
  };
  const Case cases[] = {
      {"the same feed again, and a part of it", false,
       {{0.1, 0.5, 0.9, 0.5, false, -1, false}, {0.3, 0.5, 0.6, 0.5, false, -1, false}}},
      {"a hair beside it, in the same cells", false, {{0.1, 0.503, 0.9, 0.503, false, -1, false}}},
      {"a cell beside it", false, {{0.1, 0.49, 0.9, 0.49, false, -1, true}}},
      // A pass repeated with its end a rounding's hair off, across a cell's edge.
      {"a feed across a cell's edge, then again with its end a hair further", false,
       {{0.1, 0.505 - 2e-9, 0.9, 0.505 + 1e-9, false, -1, true},
        {0.1, 0.505 - 2e-9, 0.9, 0.505 + 2e-9, false, -1, false}}},
      {"one cell further along", false, {{0.1, 0.5, 0.91, 0.5, false, -1, true}}},
      {"a rapid over the feed's cells", false,
       {{0.1, 0.5, 0.9, 0.5, true, 0, true}, {0.9, 0.5, 0.1, 0.5, true, 0, false}}},
      {"where the view shows no depth: a deeper feed, then a higher one", true,
       {{0.1, 0.5, 0.9, 0.5, false, -1.5, true}, {0.1, 0.5, 0.9, 0.5, false, -1.2, false}}},
      {"where the view shows depth by place: a deeper feed", false, {{0.1, 0.5, 0.9, 0.5, false, -1.5, false}}},
      {"a feed far below the bands, then the first depth again", true,
       {{0.1, 0.5, 0.9, 0.5, false, -40, true}, {0.1, 0.5, 0.9, 0.5, false, -1, false}}},
      {"a move far outside the grid, then the first feed", false,
       {{50, 50, 60, 50, false, -1, true}, {0.1, 0.5, 0.9, 0.5, false, -1, false}}},
      {"a move a million inches out, then a cell beside the first feed", false,
       {{1e6, 1e6, 1e6 + 1, 1e6, false, -1, true}, {0.1, 0.49, 0.9, 0.49, false, -1, false}}},
      {"a cell beside it once the cells have doubled", false, {{0.1, 0.49, 0.9, 0.49, false, -1, false}}, true},
      // The cells the first feed had, numbered anew: what was seen on them before does not hold.
      {"once the cells have doubled, a feed on the cell numbers the first one had", false,
       {{-0.305, 0.495, 1.295, 0.495, false, -1, true}}, true},
      {"once the bands have widened, the first feed far deeper", true,
       {{0.1, 0.7, 0.9, 0.7, false, -40, true}, {0.1, 0.5, 0.9, 0.5, false, -75, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnPixels pixels(0.01, 0, 1, 0, 1, c.banded, -1, -1, 0.01);
    ASSERT_TRUE(pixels.Line(0.1, 0.5, 0.9, 0.5, false, -1));
    for (std::size_t k = 0; k < c.after.size(); ++k) {
      SCOPED_TRACE(k);
      if (c.coarser && k + 1 == c.after.size()) pixels.Coarser();
      const Step& s = c.after[k];
      EXPECT_EQ(pixels.Line(s.h0, s.v0, s.h1, s.v1, s.rapid, s.depth), s.expected);
    }
  }
}

int RunWithPlot(HeadlessRig& rig, const std::string& program, std::uint64_t budget) {
  rig.dir.Write("p.cnc", program);
  SimulatedMachine sim(rig.machine.config, rig.sim_settings, rig.ticks, rig.ports);
  SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                       [&](int axis) { return sim.TablePosition(axis); },
                       [&] { return sim.ViolationCount(); }};
  HeadlessRequest request{HeadlessMode::Verify, "p.cnc", "", "plot.svg", budget};
  rig.machine.ports.InitPorts();
  return RunHeadless(rig.machine, table, request, rig.out.file, rig.log.file);
}

// A pocket two inches by one, rows 0.02 apart, at one depth.
std::string PocketPass(double depth) {
  std::string pass = "G0 Z0.1\nG0 X0 Y0\n";
  char block[64];
  std::snprintf(block, sizeof block, "G1 Z%.4f F50\n", depth);
  pass += block;
  for (int row = 0; row < 50; ++row) {
    std::snprintf(block, sizeof block, "X%d\nY%.2f\n", row % 2 == 0 ? 2 : 0, (row + 1) * 0.02);
    pass += block;
  }
  return pass;
}

// The pocket 200 times at four depths, then what must still be drawn after them: the pocket once
// more, deeper; a full circle inside it, at a depth of its own; a feed out beyond it.
std::string RepeatedPocket() {
  std::string program = "G90\n";
  for (int pass = 0; pass < 200; ++pass) program += PocketPass(-0.1 - 0.01 * (pass % 4));
  program += PocketPass(-0.5);
  program += "G0 Z0.1\nG0 X1.4 Y0.5\nG1 Z-0.3\nG2 I-0.4 J0\nG1 Z-0.2\nG1 X3 Y1.5\nG0 Z0.1\nM30\n";
  return program;
}

// A circle around X1 Y0.5 cut 2000 times at four depths.
std::string RepeatedCircle() {
  std::string program = "G90\nG0 Z0.1\nG0 X1.4 Y0.5\n";
  char block[64];
  for (int pass = 0; pass < 2000; ++pass) {
    std::snprintf(block, sizeof block, "G1 Z%.2f F50\nG2 I-0.4 J0\n", -0.1 - 0.01 * (pass % 4));
    program += block;
  }
  return program + "G0 Z0.1\nM30\n";
}

struct Walk {
  std::string program;
  double extents[6] = {0, 0, 0, 0, 0, 0};  // X, Y and Z, least and most
};

// Short feeds that wander over the area and its depths and never come back the same way.
Walk Wander(int blocks) {
  Walk walk;
  walk.program = "G90 G1 F50\n";
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 16777216.0;
  };
  double at[3] = {0, 0, 0};
  char block[96];
  for (int b = 0; b < blocks; ++b) {
    at[0] = std::round(std::clamp(at[0] + (next() - 0.5) * 0.1, 0.0, 2.0) * 1e4) / 1e4;
    at[1] = std::round(std::clamp(at[1] + (next() - 0.5) * 0.1, 0.0, 2.0) * 1e4) / 1e4;
    at[2] = std::round(-next() * 0.5 * 1e4) / 1e4;
    std::snprintf(block, sizeof block, "X%.4f Y%.4f Z%.4f\n", at[0], at[1], at[2]);
    walk.program += block;
    for (int a = 0; a < 3; ++a) {
      walk.extents[2 * a] = std::min(walk.extents[2 * a], at[a]);
      walk.extents[2 * a + 1] = std::max(walk.extents[2 * a + 1], at[a]);
    }
  }
  walk.program += "M30\n";
  return walk;
}

std::string TopViewText(const std::string& svg) {
  const std::size_t top = svg.find("<g class=\"view\"");
  return svg.substr(top, svg.find("<g class=\"view\"", top + 1) - top);
}

TEST(ToolpathPlot, AProgramOverTheSameAreaAgainAndAgainGivesAPictureOfBoundedSize) {
  constexpr std::uint64_t kBudget = 50'000;
  const Walk walk = Wander(20000);
  struct Case {
    const char* name;
    std::string program;
    std::uint64_t most_bytes;
    std::vector<double> top_extents, side_extents;
  };
  const Case cases[] = {
      // Every pass after the budget but the distinct ones adds nothing: the picture stays below
      // twice the budget, where the pixels would start to grow.
      {"the same pocket 200 times", RepeatedPocket(), 2 * kBudget, {0, 3, 0, 1.5}, {0, 3, -0.5, 0.1}},
      {"the same circle 2000 times", RepeatedCircle(), 2 * kBudget, {0, 1.4, 0, 0.9}, {0, 1.4, -0.13, 0.1}},
      // Something new at nearly every move: the pixels double from twice the budget on, and the
      // picture stays below three times it.
      {"a wander that never comes back the same way", walk.program, 3 * kBudget + 10'000,
       {walk.extents[0], walk.extents[1], walk.extents[2], walk.extents[3]},
       {walk.extents[0], walk.extents[1], walk.extents[4], walk.extents[5]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRig rig;
    ASSERT_EQ(RunWithPlot(rig, c.program, kBudget), kHeadlessReachedEnd) << rig.out.Text() << rig.log.Text();
    const std::string svg = rig.dir.Read("plot.svg");
    EXPECT_LT(svg.size(), c.most_bytes);
    EXPECT_GT(svg.size(), kBudget);  // the budget was passed: the bound, not the budget, held it
    EXPECT_TRUE(testing::ParsesAsXml(rig.dir.File("plot.svg")));
    const std::vector<ReadView> views = testing::ReadViews(svg);
    ASSERT_EQ(views.size(), 2u);
    ASSERT_EQ(views[0].extents.size(), 4u);
    ASSERT_EQ(views[1].extents.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(views[0].extents[k], c.top_extents[k], 1e-6) << k;
      EXPECT_NEAR(views[1].extents[k], c.side_extents[k], 1e-6) << k;
    }
  }
}

TEST(ToolpathPlot, EachPassThatDrawsSomethingNewIsDrawnAfterTheRepeatedOnes) {
  HeadlessRig rig;
  ASSERT_EQ(RunWithPlot(rig, RepeatedPocket(), 50'000), kHeadlessReachedEnd) << rig.log.Text();
  const std::string svg = rig.dir.Read("plot.svg");
  const std::vector<ReadView> views = testing::ReadViews(svg);
  ASSERT_EQ(views.size(), 2u);
  const auto has = [](const ReadView& view, auto wanted) {
    return std::any_of(view.commands.begin(), view.commands.end(), wanted);
  };
  // Every one of the four depths, and the deep pass, seen from the side.
  for (const double depth : {-0.1, -0.11, -0.12, -0.13, -0.5}) {
    SCOPED_TRACE(depth);
    EXPECT_TRUE(has(views[1], [&](const PathCommand& c) {
      return c.op == 'L' && !c.rapid && std::fabs(c.v - depth) < 1e-6 && std::fabs(c.h - 2) < 1e-6;
    }));
  }
  // The deep pass is drawn over the pocket in the top view too, in the deepest colour; so are
  // the circle and the feed beyond the pocket.
  EXPECT_NE(TopViewText(svg).find("stroke=\"#0000e6\""), std::string::npos);
  EXPECT_TRUE(has(views[0], [](const PathCommand& c) {
    return c.op == 'A' && std::fabs(c.radius - 0.4) < 1e-6;
  }));
  EXPECT_TRUE(has(views[0], [](const PathCommand& c) {
    return c.op == 'L' && !c.rapid && std::fabs(c.h - 3) < 1e-6 && std::fabs(c.v - 1.5) < 1e-6;
  }));
}

}  // namespace
}  // namespace moltrane
