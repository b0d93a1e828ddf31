// The memo of the last straight move's plan: a repeat gets the very plan the planning gives, and
// a change of anything the planning reads plans afresh.
#include "motion/linear_plan_memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "motion/linear_plan.h"
#include "motion/move_flags.h"
#include "motion/test_machines.h"

namespace moltrane {
namespace {

bool SamePlan(const StepPlan& a, const StepPlan& b) {
  return a.steps == b.steps && std::memcmp(a.vstart.data(), b.vstart.data(), sizeof a.vstart) == 0 &&
         std::memcmp(a.vmax.data(), b.vmax.data(), sizeof a.vmax) == 0 &&
         std::memcmp(a.vend.data(), b.vend.data(), sizeof a.vend) == 0 &&
         std::memcmp(a.acc.data(), b.acc.data(), sizeof a.acc) == 0 &&
         std::memcmp(a.tfirst.data(), b.tfirst.data(), sizeof a.tfirst) == 0;
}

struct Move {
  MachineConfig config = testing::MetricMill4();
  ModalState modal = ModalState::Initial(config);
  std::uint16_t flags = 0;
  AxisSteps steps{4000, -50, 1, 0};  // a slow axis beside a fast one: its first step after the ramp
  double feed = 300;

  StepPlan Fresh() const { return PlanLinearMove(config, modal, flags, steps, PathLength(config, steps), feed); }
  const StepPlan& From(LinearPlanMemo& memo) const {
    return memo.Plan(config, modal, flags, steps, feed);
  }
};

struct ChangeCase {
  const char* what;
  std::function<void(Move&)> before;  // the state the first plan is made in
  std::function<void(Move&)> change;
};

TEST(LinearPlanMemo, ARepeatIsTheSamePlanAndEveryChangedInputPlansAfresh) {
  const auto nothing = [](Move&) {};
  const ChangeCase cases[] = {
      {"steps", nothing, [](Move& m) { m.steps[1] = -51; }},
      {"linear axis (the path length)", nothing, [](Move& m) { m.config.Axis(1).IsLinear = false; }},
      {"feed", nothing, [](Move& m) { m.feed = 200; }},
      {"feed override", nothing, [](Move& m) { m.modal.feed_override = 0.5; }},
      {"rapid", [](Move& m) { m.modal.feed_override = 0.5; },  // which a rapid does not follow
       [](Move& m) { m.flags = move_flags::kRapid; }},
      {"step increment", nothing, [](Move& m) { m.config.Axis(2).StepIncrement = 0.005; }},
      {"max speed", nothing, [](Move& m) { m.config.Axis(1).MaxSpeed = 1000; }},
      {"start speed", nothing, [](Move& m) { m.config.Axis(1).StartSpeed = 900; }},
      {"acceleration", nothing, [](Move& m) { m.config.Axis(1).Acceleration = 100; }},
      {"axis count", nothing, [](Move& m) { m.config.General.NumberOfAxes = 2; }},
      {"independent rapids", [](Move& m) { m.flags = move_flags::kRapid; },
       [](Move& m) { m.config.Dialect.LinearRapids = !m.config.Dialect.LinearRapids; }},
      {"inverse time", nothing, [](Move& m) { m.modal.feed_mode = FeedMode::InverseTime; m.modal.feed = 7; }},
      {"inverse-time F", [](Move& m) { m.modal.feed_mode = FeedMode::InverseTime; m.modal.feed = 7; },
       [](Move& m) { m.modal.feed = 9; }},
  };
  for (const ChangeCase& c : cases) {
    Move move;
    c.before(move);
    LinearPlanMemo memo;
    const StepPlan first = move.Fresh();
    EXPECT_TRUE(SamePlan(move.From(memo), first)) << c.what;
    EXPECT_TRUE(SamePlan(move.From(memo), first)) << c.what << ", repeated";
    c.change(move);
    const StepPlan changed = move.Fresh();
    ASSERT_FALSE(SamePlan(changed, first)) << c.what << " changes nothing: the row proves nothing";
    EXPECT_TRUE(SamePlan(move.From(memo), changed)) << c.what;
  }
}

// A contour: moves that come back after others, fewer and more of them than are kept.
TEST(LinearPlanMemo, MovesThatComeBackGetTheirOwnPlans) {
  for (int distinct : {2, 5, 8, 9, 13}) {
    Move move;
    LinearPlanMemo memo;
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < distinct; ++k) {
        move.steps = {4000 - 300 * k, k % 2 == 0 ? -50 : 50, 1, 0};
        EXPECT_TRUE(SamePlan(move.From(memo), move.Fresh())) << distinct << " moves, move " << k;
      }
    }
  }
}

// A plan made afresh is the plan of its inputs whatever is kept, even the same move: it is the
// one returned last, for its ticks, and the one a look-up finds next.
TEST(LinearPlanMemo, APlanMadeAfreshIsTheSamePlanAndTheOneReturnedLast) {
  const LoopCosts costs{1.5, 3, 0};
  Move move;
  LinearPlanMemo memo;
  const StepPlan fresh = move.Fresh();
  const StepPlan& kept = move.From(memo);
  const StepPlan& again = memo.PlanAfresh(move.config, move.modal, move.flags, move.steps, move.feed);
  EXPECT_TRUE(SamePlan(again, fresh));
  EXPECT_NE(&again, &kept);  // a place of its own
  double ticks = 0;
  EXPECT_FALSE(memo.KeptTicks(kept, costs, ticks));  // not the one returned last any more
  memo.KeepTicks(again, costs, 1234.5);
  ASSERT_EQ(&move.From(memo), &again);
  ASSERT_TRUE(memo.KeptTicks(again, costs, ticks));
  EXPECT_EQ(ticks, 1234.5);

  Move other = move;
  other.steps[0] = 10;
  EXPECT_TRUE(SamePlan(memo.PlanAfresh(other.config, other.modal, other.flags, other.steps, other.feed),
                       other.Fresh()));
  EXPECT_TRUE(SamePlan(move.From(memo), fresh));
}

// The dry run's ticks kept beside a plan: given back for the plan returned last with the same loop
// costs, never for a copy, other costs, or an entry planned anew.
TEST(LinearPlanMemo, TicksAreKeptForThePlanAndTheLoopCostsTheyWereTimedWith) {
  Move move;
  LinearPlanMemo memo;
  const LoopCosts costs{1.5, 3, 0};
  double ticks = 0;
  const StepPlan& plan = move.From(memo);
  EXPECT_FALSE(memo.KeptTicks(plan, costs, ticks));
  memo.KeepTicks(plan, costs, 1234.5);
  ASSERT_TRUE(memo.KeptTicks(plan, costs, ticks));
  EXPECT_EQ(ticks, 1234.5);

  const StepPlan copy = plan;
  EXPECT_FALSE(memo.KeptTicks(copy, costs, ticks));
  for (const LoopCosts other : {LoopCosts{1.6, 3, 0}, LoopCosts{1.5, 4, 0}, LoopCosts{1.5, 3, 10}})
    EXPECT_FALSE(memo.KeptTicks(plan, other, ticks));

  Move second = move;
  second.steps[0] = 10;
  const StepPlan& other_plan = second.From(memo);
  EXPECT_FALSE(memo.KeptTicks(plan, costs, ticks));  // not the plan returned last
  EXPECT_FALSE(memo.KeptTicks(other_plan, costs, ticks));
  ASSERT_EQ(&move.From(memo), &plan);
  EXPECT_TRUE(memo.KeptTicks(plan, costs, ticks));

  // Eight other moves reuse every entry: the first one is planned again, and its ticks, kept by
  // what it was planned from, come back with the new plan.
  for (int k = 1; k <= 8; ++k) {
    second.steps[0] = 10 + k;
    second.From(memo);
  }
  const StepPlan& again = move.From(memo);
  ASSERT_TRUE(memo.KeptTicks(again, costs, ticks));
  EXPECT_EQ(ticks, 1234.5);
}

// Thousands of distinct moves, each timed once while the places grow from a few to many: the moves
// that come again are given back their own ticks, nearly all of them are, and the latest all are.
TEST(LinearPlanMemo, ThousandsOfTimedMovesAreAllKept) {
  const LoopCosts costs{1.5, 3, 0};
  Move move;
  LinearPlanMemo memo;
  const auto steps_of = [](int k) { return AxisSteps{100 + k, -(k % 37), k % 5, 0}; };
  constexpr int kMoves = 3000;
  for (int k = 0; k < kMoves; ++k) {
    move.steps = steps_of(k);
    memo.KeepTicks(move.From(memo), costs, 10.0 + k);
  }
  int found = 0;
  for (int k = 0; k < kMoves; ++k) {
    move.steps = steps_of(k);
    double ticks = 0;
    const bool kept =
        memo.KeptTicks(move.modal, move.flags, move.steps, move.feed, costs, ticks);
    if (kept) {
      EXPECT_EQ(ticks, 10.0 + k) << k;
      ++found;
    }
    if (k >= kMoves - 100) {
      EXPECT_TRUE(kept) << k;
    }
  }
  EXPECT_GE(found, kMoves * 9 / 10);
}

// The ticks kept long after their plan are given back only for the same inputs and loop costs: a
// move planned in another configuration, or timed with other costs, is timed afresh.
TEST(LinearPlanMemo, TicksKeptPastThePlansNeedTheSameInputsAndCosts) {
  const LoopCosts costs{1.5, 3, 0};
  const auto push_out = [](LinearPlanMemo& memo, Move other) {
    for (int k = 1; k <= 8; ++k) {
      other.steps[0] = 10 + k;
      other.From(memo);
    }
  };
  struct Case {
    const char* what;
    std::function<void(Move&)> change;
    LoopCosts costs;
    bool configuration;  // a change of the configuration may time the first move afresh as well
  };
  const Case cases[] = {
      {"max speed", [](Move& m) { m.config.Axis(1).MaxSpeed = 1000; }, costs, true},
      {"axis count", [](Move& m) { m.config.General.NumberOfAxes = 3; }, costs, true},
      {"independent rapids",
       [](Move& m) {
         m.flags = move_flags::kRapid;
         m.config.Dialect.LinearRapids = !m.config.Dialect.LinearRapids;
       },
       costs, true},
      {"feed", [](Move& m) { m.feed = 200; }, costs, false},
      {"steps", [](Move& m) { m.steps[2] = 2; }, costs, false},
      {"read ticks", [](Move&) {}, LoopCosts{1.6, 3, 0}, false},
      {"pulse", [](Move&) {}, LoopCosts{1.5, 4, 0}, false},
      {"reverse delay", [](Move&) {}, LoopCosts{1.5, 3, 10}, false},
  };
  for (const Case& c : cases) {
    Move move;
    LinearPlanMemo memo;
    double ticks = 0;
    memo.KeepTicks(move.From(memo), costs, 1234.5);
    push_out(memo, move);
    Move changed = move;
    c.change(changed);
    EXPECT_FALSE(memo.KeptTicks(changed.From(memo), c.costs, ticks)) << c.what;
    // The first move again, with its costs: its ticks again.
    if (c.configuration) continue;
    push_out(memo, move);
    EXPECT_TRUE(memo.KeptTicks(move.From(memo), costs, ticks)) << c.what;
    EXPECT_EQ(ticks, 1234.5) << c.what;
  }
}

// The look-up by inputs compares no configuration: a run's start does, once. A run started in an
// edited configuration is given none of the ticks timed before the edit, nor those of the edited
// configuration once the edit is undone and moves were timed in it meanwhile; undone at once, the
// edit withholds nothing.
TEST(LinearPlanMemo, ARunStartedInAnEditedConfigurationIsGivenNoTicksTimedBeforeTheEdit) {
  const LoopCosts costs{1.5, 3, 0};
  const auto kept = [&](const LinearPlanMemo& memo, const Move& m, double& ticks) {
    return memo.KeptTicks(m.modal, m.flags, m.steps, m.feed, costs, ticks);
  };
  struct Case {
    const char* what;
    std::function<void(Move&)> change;
  };
  const Case cases[] = {
      {"step increment", [](Move& m) { m.config.Axis(2).StepIncrement = 0.005; }},
      {"max speed", [](Move& m) { m.config.Axis(1).MaxSpeed = 1000; }},
      {"start speed", [](Move& m) { m.config.Axis(1).StartSpeed = 900; }},
      {"acceleration", [](Move& m) { m.config.Axis(1).Acceleration = 100; }},
      {"linear axis", [](Move& m) { m.config.Axis(1).IsLinear = false; }},
      {"axis count", [](Move& m) { m.config.General.NumberOfAxes = 3; }},
      {"independent rapids", [](Move& m) { m.config.Dialect.LinearRapids = !m.config.Dialect.LinearRapids; }},
  };
  for (const Case& c : cases) {
    Move move;
    LinearPlanMemo memo;
    memo.StartRun(move.config);
    double ticks = 0;
    EXPECT_FALSE(kept(memo, move, ticks)) << c.what << ": nothing timed yet";
    memo.KeepTicks(move.From(memo), costs, 1234.5);
    memo.StartRun(move.config);
    ASSERT_TRUE(kept(memo, move, ticks)) << c.what << ": a run in the same configuration";
    EXPECT_EQ(ticks, 1234.5);

    Move edited = move;
    c.change(edited);
    memo.StartRun(edited.config);
    EXPECT_FALSE(kept(memo, edited, ticks)) << c.what;
    memo.StartRun(move.config);
    EXPECT_TRUE(kept(memo, move, ticks)) << c.what << ": the edit undone before any move";

    // A run in the edited configuration times its own moves, and is given them.
    memo.StartRun(edited.config);
    memo.KeepTicks(edited.From(memo), costs, 999.0);
    ASSERT_TRUE(kept(memo, edited, ticks)) << c.what;
    EXPECT_EQ(ticks, 999.0) << c.what;
    memo.StartRun(move.config);
    EXPECT_FALSE(kept(memo, move, ticks)) << c.what << ": undone after moves timed in the edit";
  }
}

}  // namespace
}  // namespace moltrane
