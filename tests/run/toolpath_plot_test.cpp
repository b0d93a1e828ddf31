// The toolpath picture of a headless run: its paths end where the move list of the same run
// says, arcs are SVG arcs around their real centres, the extents are the path's, the plot can go
// to standard output, a plot that cannot be written fails the run, and a long program gives a
// picture of bounded size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "headless_rig.h"
#include "run/toolpath_merge.h"
#include "svg_reading.h"

namespace moltrane {
namespace {

using testing::HeadlessRig;
using testing::PathCommand;
using testing::ReadView;

int RunWithPlot(HeadlessRig& rig, HeadlessMode mode, const std::string& program, const std::string& plot,
                const std::string& moves = "") {
  rig.dir.Write("p.cnc", program);
  SimulatedMachine sim(rig.machine.config, rig.sim_settings, rig.ticks, rig.ports);
  SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                       [&](int axis) { return sim.TablePosition(axis); },
                       [&] { return sim.ViolationCount(); }};
  HeadlessRequest request{mode, "p.cnc", moves, plot};
  rig.machine.ports.InitPorts();
  return RunHeadless(rig.machine, table, request, rig.out.file, rig.log.file);
}

struct Row {
  std::string kind;
  std::vector<double> at;
};

std::vector<Row> MoveRows(const std::string& csv) {
  std::vector<Row> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string field;
    Row row;
    std::getline(fields, field, ',');
    std::getline(fields, row.kind, ',');
    while (std::getline(fields, field, ',')) row.at.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

// The centre of an SVG arc of one radius from its end points and flags (model axes, up positive).
void ArcCentre(const PathCommand& a, double& h, double& v) {
  const double x1 = (a.from_h - a.h) / 2, y1 = (a.from_v - a.v) / 2;
  const double squared = x1 * x1 + y1 * y1;
  double coefficient = std::sqrt(std::max(0.0, (a.radius * a.radius - squared) / squared));
  if (a.large == a.sweep) coefficient = -coefficient;
  h = coefficient * y1 + (a.from_h + a.h) / 2;
  v = -coefficient * x1 + (a.from_v + a.v) / 2;
}

bool Near(double a, double b) { return std::fabs(a - b) < 2e-6; }

struct Centre {
  double h, v;
  int sweep;
};

TEST(ToolpathPlot, ThePathsEndWhereTheMoveListSaysAndArcsTurnAroundTheirCentres) {
  struct Case {
    const char* name;
    const char* config;
    const char* program;
    std::vector<std::string> views;     // data-axes, in order
    std::vector<Centre> top_arcs;       // every A command of the top view
    std::vector<double> top_extents;    // empty: those of the move list and the start
    std::vector<Centre> side_arcs = {};  // every A command of the side view
  };
  const Case cases[] = {
      {"lines", "MILL3IN.INI", "G0 X1 Y0.5\nG1 Z-0.1 F20\nG1 X2 Y1\nG1 X0.5 Y1.5\nG0 Z0.1\nM30\n", {"XY", "XZ"},
       {}, {}},
      {"arcs of every quadrant both ways, a long arc and a full circle", "MILL3IN.INI",
       "G0 X2 Y1\nG1 Z-0.1 F30\n"
       "G3 X1 Y2 I-1 J0\nG3 X0 Y1 I0 J-1\nG3 X1 Y0 I1 J0\nG3 X2 Y1 I0 J1\n"
       "G2 X1 Y0 I-1 J0\nG2 X0 Y1 I0 J1\nG2 X1 Y2 I1 J0\nG2 X2 Y1 I0 J-1\n"
       "G3 X1 Y0 I-1 J0\nG2 I0 J1\nM30\n",
       {"XY", "XZ"},
       {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0},
        {1, 1, 1}, {1, 1, 0}, {1, 1, 0}},
       {0, 2, 0, 2}},
      {"a helix: a full turn down, then three quarters the other way", "MILL3IN.INI",
       "G0 X1 Y0\nG1 Z0 F30\nG17 G3 X1 Y0 Z-0.25 I0 J0.5\nG2 X1.5 Y0.5 Z-0.3 I0 J0.5\nM30\n", {"XY", "XZ"},
       {{1, 0.5, 1}, {1, 0.5, 1}, {1, 0.5, 0}}, {0, 1.5, 0, 1}},
      {"a canned cycle", "MILL3IN.INI", "G0 Z0.5\nG81 X0.5 Y0.5 Z-0.1 R0.1 F6\nX1.5\nY1.5\nG80\nG0 Z0.5\nM30\n",
       {"XY", "XZ"}, {}, {}},
      // Diameter words: the machine's X is the radius.
      {"a lathe profile", "LATHE2MM.INI",
       "G21 G90 G18\nG0 X10 Z2\nG1 Z0 F100\nG1 X16 Z-3\nG3 X24 Z-7 R4\nG1 Z-15\nG2 X32 Z-19 R4\nG0 X36\nM30\n",
       {"ZX"}, {{-7, 8, 1}, {-15, 16, 0}}, {}},
      // A fixture offset of X0.5 Y0.25 (set up below): the program's centre X0 Y0 is drawn where
      // the machine has it.
      {"an arc in a fixture's coordinates", "MILL3IN.INI", "G54\nG0 X1 Y0\nG3 X0 Y1 I-1 J0 F30\nM30\n", {"XY", "XZ"},
       {{-0.5, -0.25, 1}}, {-0.5, 0.5, -0.25, 0.75}},
      // Its plane's axes the other way round in the side view (across X, up Z): it turns the
      // other way there, and the top view sees it edge-on.
      {"an arc in the XZ plane", "MILL3IN.INI", "G0 X1 Z0\nG1 Y0 F30\nG18 G2 X2 Z-1 I1 K0\nM30\n", {"XY", "XZ"}, {},
       {}, {{2, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRig rig(c.config);
    ASSERT_EQ(rig.loaded, ResultCode::Ok);
    rig.machine.fixtures.Entry(1).Offset = {0.5, 0.25, 0};
    ASSERT_EQ(RunWithPlot(rig, HeadlessMode::Simulate, c.program, "plot.svg", "moves.csv"), kHeadlessReachedEnd)
        << rig.out.Text() << rig.log.Text();
    EXPECT_TRUE(testing::ParsesAsXml(rig.dir.File("plot.svg")));
    const std::vector<Row> rows = MoveRows(rig.dir.Read("moves.csv"));
    const std::vector<ReadView> views = testing::ReadViews(rig.dir.Read("plot.svg"));
    std::vector<std::string> axes;
    for (const ReadView& view : views) axes.push_back(view.axes);
    ASSERT_EQ(axes, c.views);
    for (const ReadView& view : views) {
      SCOPED_TRACE(view.axes);
      const int h = rig.machine.config.AxisByLetter(view.axes[0]) - 1;
      const int v = rig.machine.config.AxisByLetter(view.axes[1]) - 1;
      // Every row is the end of a command, in order, drawn dashed exactly when it is a rapid.
      std::size_t next = 0;
      for (const Row& row : rows) {
        while (next < view.commands.size() &&
               !(view.commands[next].op != 'M' && Near(view.commands[next].h, row.at[h]) &&
                 Near(view.commands[next].v, row.at[v]))) {
          ++next;
        }
        ASSERT_LT(next, view.commands.size()) << row.kind << " to " << row.at[h] << " " << row.at[v];
        EXPECT_EQ(view.commands[next].rapid, row.kind == "rapid");
        ++next;
      }
      std::vector<double> extents = {0, 0, 0, 0};  // the run starts at machine zero
      for (const Row& row : rows) {
        extents = {std::min(extents[0], row.at[h]), std::max(extents[1], row.at[h]),
                   std::min(extents[2], row.at[v]), std::max(extents[3], row.at[v])};
      }
      if (&view == &views.front() && !c.top_extents.empty()) extents = c.top_extents;
      ASSERT_EQ(view.extents.size(), 4u);
      for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(view.extents[k], extents[k], 2e-6) << k;
    }
    for (std::size_t n = 0; n < views.size(); ++n) {
      SCOPED_TRACE(views[n].axes);
      const std::vector<Centre>& expected = n == 0 ? c.top_arcs : c.side_arcs;
      std::vector<Centre> centres;
      for (const PathCommand& command : views[n].commands) {
        if (command.op != 'A') continue;
        Centre centre{0, 0, command.sweep};
        ArcCentre(command, centre.h, centre.v);
        centres.push_back(centre);
      }
      ASSERT_EQ(centres.size(), expected.size());
      for (std::size_t k = 0; k < centres.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(centres[k].h, expected[k].h, 1e-5);
        EXPECT_NEAR(centres[k].v, expected[k].v, 1e-5);
        EXPECT_EQ(centres[k].sweep, expected[k].sweep);
      }
    }
  }
}

TEST(ToolpathPlot, VerifyPutsTheEstimateInTheTitleAndDashGoesToStandardOutput) {
  HeadlessRig rig;
  EXPECT_EQ(RunWithPlot(rig, HeadlessMode::Verify, "G0 X1 Y0.5\nG1 X2 F30\nM30\n", "-"), kHeadlessReachedEnd);
  const std::string svg = rig.out.Text();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  rig.dir.Write("out.svg", svg);
  EXPECT_TRUE(testing::ParsesAsXml(rig.dir.File("out.svg")));
  const std::string log = rig.log.Text();
  const std::size_t at = log.find("\nEstimated run time is: ");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string estimate = log.substr(at + 1, log.find('\n', at + 1) - at - 1);
  EXPECT_NE(svg.find("<title>p.cnc: " + estimate + "</title>"), std::string::npos) << estimate;
  const std::vector<ReadView> views = testing::ReadViews(svg);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].extents, (std::vector<double>{0, 2, 0, 0.5}));
}

TEST(ToolpathPlot, APlotThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char* name;
    HeadlessMode mode;
    std::string plot;
    std::string message;
    bool moved;  // a dry verification leaves the machine where it was
  };
  const Case cases[] = {
      {"a full disk, simulated", HeadlessMode::Simulate, "/dev/full",
       "Unable to write the plot /dev/full: No space left on device", true},
      {"a full disk, verified", HeadlessMode::Verify, "/dev/full",
       "Unable to write the plot /dev/full: No space left on device", false},
      {"no such folder", HeadlessMode::Simulate, "no such folder/plot.svg",
       "Unable to create the plot no such folder/plot.svg.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRig rig;
    EXPECT_EQ(RunWithPlot(rig, c.mode, "G0 X1\nM30\n", c.plot), kHeadlessStopped);
    EXPECT_NE(rig.log.Text().find(c.message + "\n"), std::string::npos) << rig.log.Text();
    EXPECT_EQ(rig.machine.state.MachinePosition[0], c.moved ? 1.0 : 0.0);
  }
}

// Rows of a surface: each row many short feeds whose depth wavers by less than a pixel of the
// drawing but far more than a step, so only the drawing's own merge can fold them.
std::string SurfaceProgram(int rows, int points) {
  std::string program = "G0 Z0.1\nG0 X0 Y0\nG1 Z0 F100\n";
  char block[96];
  for (int r = 0; r < rows; ++r) {
    std::snprintf(block, sizeof block, "G1 Y%.4f\n", r * 0.05);
    program += block;
    for (int p = 1; p <= points; ++p) {
      const double x = (r % 2 == 0 ? p : points - p) * 10.0 / points;
      std::snprintf(block, sizeof block, "X%.4f Z%.4f\n", x, (p % 2) * -0.002);
      program += block;
    }
  }
  return program + "G0 Z0.1\nM30\n";
}

TEST(ToolpathPlot, ALongProgramGivesAPictureOfBoundedSize) {
  HeadlessRig rig;
  const std::string program = SurfaceProgram(400, 1000);
  ASSERT_GT(program.size(), 3'000'000u);
  ASSERT_EQ(RunWithPlot(rig, HeadlessMode::Verify, program, "plot.svg"), kHeadlessReachedEnd) << rig.out.Text();
  const std::string svg = rig.dir.Read("plot.svg");
  EXPECT_LT(svg.size(), 3'000'000u) << svg.size();
  EXPECT_TRUE(testing::ParsesAsXml(rig.dir.File("plot.svg")));
  const std::vector<ReadView> views = testing::ReadViews(svg);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].extents, (std::vector<double>{0, 10, 0, 19.95}));
  // The last row is drawn to its end: it runs back to X0 at Y19.95.
  const auto& top = views[0].commands;
  const auto last_feed = std::find_if(top.rbegin(), top.rend(), [](const PathCommand& c) { return !c.rapid; });
  ASSERT_NE(last_feed, top.rend());
  EXPECT_NEAR(last_feed->h, 0, 1e-6);
  EXPECT_NEAR(last_feed->v, 19.95, 1e-6);
}

struct Recorded final : ToolpathSink {
  ResultCode Take(const ToolpathMove& move, ProblemText&) override {
    moves.push_back(move);
    return ResultCode::Ok;
  }
  std::vector<ToolpathMove> moves;
};

TEST(ToolpathMerge, FeedsAlongOneLineBecomeOneMove) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> points;  // X and Y the feeds pass through, from 0 0
    std::size_t moves;
  };
  const Case cases[] = {
      {"three feeds on a line", {{1, 0}, {2, 0}, {3, 0}}, 1},
      {"off the line by less than the tolerance", {{1, 0.00004}, {2, 0}}, 1},
      {"off the line by more", {{1, 0.0002}, {2, 0}}, 2},
      {"a corner", {{1, 0}, {1, 1}}, 2},
      {"turning back along the line", {{2, 0}, {1, 0}}, 2},
      {"a point behind the one before", {{2, 0}, {1.5, 0}, {3, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded recorded;
    ProblemText problem;
    ToolpathMerge merge(recorded, 3, [] { return 0.00005; });
    AxisReals at{};
    for (const auto& [x, y] : c.points) {
      ToolpathMove move;
      move.start = at;
      at[0] = x;
      at[1] = y;
      move.end = at;
      ASSERT_EQ(merge.Take(move, problem), ResultCode::Ok);
    }
    ASSERT_EQ(merge.Flush(problem), ResultCode::Ok);
    EXPECT_EQ(recorded.moves.size(), c.moves);
    ASSERT_FALSE(recorded.moves.empty());
    EXPECT_EQ(recorded.moves.back().end, at);
  }
}

TEST(ToolpathMerge, RapidsAndArcsAreHandedOnAsTheyCame) {
  Recorded recorded;
  ProblemText problem;
  ToolpathMerge merge(recorded, 3, [] { return 0.00005; });
  ToolpathMove rapid;
  rapid.kind = MoveKind::Rapid;
  rapid.end[0] = 1;
  ToolpathMove second = rapid;
  second.start = rapid.end;
  second.end[0] = 2;
  ASSERT_EQ(merge.Take(rapid, problem), ResultCode::Ok);
  ASSERT_EQ(merge.Take(second, problem), ResultCode::Ok);
  ASSERT_EQ(merge.Flush(problem), ResultCode::Ok);
  EXPECT_EQ(recorded.moves.size(), 2u);
}

}  // namespace
}  // namespace moltrane
