// MDI on the simulated mill: what each prompt offers, what runs and what does not, the boxes the
// operator reads, and the log "MDI.CNC" with its session header.
#include "ui/mdi_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mill_rig.h"

namespace moltrane {
namespace {

using testing::MillRig;
using testing::PromptOperator;
using Answers = std::vector<std::optional<std::string>>;

// Runs MDI on a simulated mill with scripted answers and judges it by the table position, the
// boxes shown, the status texts and the log file. RunMdi is the common path: it loads the answers
// and runs one MdiMode, which a nullopt answer cancels. The machine and its folder live as long as
// the rig, so a second RunMdi in the same test continues with the same log. The header is a
// constant, so the rig's clock has to give this time at each entry into MDI.
constexpr const char* kHeader = "(Session:  03/12/2005:14:05:09.33)";

// Every line, the last included, ends in CR LF. The log is compared whole, so a missing final line
// end is a failure.
std::string LogOf(std::vector<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void RunMdi(MillRig& rig, const Answers& answers) {
  // Replaces answers left over from an earlier run. The list should end in nullopt: once it is
  // empty, prompts pass on to the scripted operator behind it.
  rig.prompts.answers.assign(answers.begin(), answers.end());
  MdiMode({rig.machine, rig.status}).Run();
}

// By default a prompt offers the preceding entry, even one that was refused or did not parse, so
// the operator can correct it. In the first case the incremental move of 0.5 runs twice, once
// typed and once taken as offered, which gives X 1.0 and two equal log lines.
TEST(MdiMode, BlocksRunAndAreLogged) {
  struct Box {
    std::string title, text;
  };
  struct Case {
    const char* name;
    bool clear_prompt;
    Answers answers;
    // One text for each answer, the cancelling one included, so this list is as long as the
    // answers.
    std::vector<std::string> offered;  // the text each prompt held when it opened
    std::vector<std::string> log;
    std::vector<Box> boxes;
    double x_in;  // where the table's X ended
  };
  const Case cases[] = {
      {"Enter on the default repeats the block", false,
       {"G91 G0 X0.5", PromptOperator::kAsOffered, std::nullopt},
       {"", "G91 G0 X0.5", "G91 G0 X0.5"},
       {kHeader, "G91 G0 X0.5", "G91 G0 X0.5"},
       {},
       1.0},
      {"ClearMDIPrompt offers an empty line each time", true,
       {"G91 G0 X0.5", std::nullopt},
       {"", ""},
       {kHeader, "G91 G0 X0.5"},
       {},
       0.5},
      {"a block that does not parse runs nothing and is logged as typed", false,
       {"G0 X[1+2", "G0 X0.25", std::nullopt},
       {"", "G0 X[1+2", "G0 X0.25"},
       {kHeader, "G0 X[1+2", "G0 X0.25"},
       {{" Problem ", "Expression is missing a closing bracket"}},
       0.25},
      {"program flow is refused, the block still logged and MDI goes on", false,
       {"M97 P10", "G0 X0.75", std::nullopt},
       {"", "M97 P10", "G0 X0.75"},
       {kHeader, "M97 P10", "G0 X0.75"},
       {{" Problem ", "M97 (Jump) is not available in MDI."}},
       0.75},
      {"cancelled at once writes no header", false, {std::nullopt}, {""}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MillRig rig;
    rig.machine.config.General.ClearMDIPrompt = c.clear_prompt;
    RunMdi(rig, c.answers);
    EXPECT_EQ(rig.prompts.offered, c.offered);
    // An empty expectation means the file must not exist at all; creating an empty log would fail.
    if (c.log.empty()) {
      EXPECT_FALSE(std::filesystem::exists(rig.dir.File(kMdiLogName)));
    } else {
      EXPECT_EQ(rig.dir.Read(kMdiLogName), LogOf(c.log));
    }
    const auto questions = rig.Questions();
    ASSERT_EQ(questions.size(), c.boxes.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
      EXPECT_EQ(questions[i].title, c.boxes[i].title);
      EXPECT_EQ(questions[i].text, c.boxes[i].text);
    }
    EXPECT_DOUBLE_EQ(rig.sim.TablePosition(1), c.x_in);
    EXPECT_EQ(rig.sim.ViolationCount(), 0u);
    EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  }
}

// Cancelling at once is enough here, because the rig records the box before it looks at the
// answer.
TEST(MdiMode, ThePromptIsASingleBlockOfAtMost75Characters) {
  MillRig rig;
  RunMdi(rig, {std::nullopt});
  ASSERT_EQ(rig.prompts.boxes.size(), 1u);
  const EntryBox& box = rig.prompts.boxes[0];
  EXPECT_EQ(box.title, "Enter single block of code");
  EXPECT_EQ(box.prompt, "Code: ");
  EXPECT_EQ(box.kind, EntryKind::Text);
  EXPECT_EQ(box.max_length, 75u);
}

// The second entry adds to the existing log instead of replacing it, so the first session's lines
// stay in front.
TEST(MdiMode, EveryEntryIntoMdiWritesOneHeader) {
  MillRig rig;
  RunMdi(rig, {"G0 X0.1", "G0 X0.2", std::nullopt});
  RunMdi(rig, {"G0 X0.3", std::nullopt});
  EXPECT_EQ(rig.dir.Read(kMdiLogName), LogOf({kHeader, "G0 X0.1", "G0 X0.2", kHeader, "G0 X0.3"}));
}

// A block runs in the MDI run mode with the drives on, between the status texts; the line that
// does not parse switches nothing on and shows no run state.
TEST(MdiMode, ABlockRunsWithTheDrivesOnInTheMdiMode) {
  MillRig rig;
  rig.machine.drive.SetDriveEnables(false);
  ASSERT_TRUE(rig.DrivesInactive());
  std::vector<RunMode> modes;
  std::vector<bool> drives;
  // The hook is called while the block M200 is running, so it can note the mode and the drives at
  // that moment; after the run the mode is already back to Idle.
  rig.machine.code_hooks.UnknownMCodeHook = [&](std::int32_t) {
    modes.push_back(rig.machine.run.mode);
    drives.push_back(rig.DrivesActive());
    return ResultCode::Ok;
  };
  RunMdi(rig, {"G0 X[", std::nullopt});
  EXPECT_TRUE(rig.DrivesInactive());
  EXPECT_TRUE(rig.status.texts.empty());

  RunMdi(rig, {"M200", std::nullopt});
  EXPECT_EQ(modes, std::vector<RunMode>{RunMode::Mdi});
  EXPECT_EQ(drives, std::vector<bool>{true});
  EXPECT_EQ(rig.status.texts, (std::vector<std::string>{" RUNNING ", " STOPPED "}));
  EXPECT_EQ(rig.machine.run.mode, RunMode::Idle);
  // The drives stay on after the block, although the mode has returned to Idle.
  EXPECT_TRUE(rig.DrivesActive());
}

TEST(MdiMode, AnUnwritableLogIsReportedForEveryBlock) {
  MillRig rig;
  // A directory under the log's name makes it impossible to open the log as a file.
  std::filesystem::create_directory(rig.dir.File(kMdiLogName));
  RunMdi(rig, {"G0 X0.5", "G0 X0.6", std::nullopt});
  const auto questions = rig.Questions();
  ASSERT_EQ(questions.size(), 2u);
  for (const auto& q : questions) {
    EXPECT_EQ(q.title, " Problem ");
    EXPECT_FALSE(q.text.empty());
  }
  EXPECT_DOUBLE_EQ(rig.sim.TablePosition(1), 0.6);  // the blocks ran all the same
}

// The request is raised inside the first block. That block is still logged, but no second prompt
// opens, so the move to X0.5 stays unused in the answers.
TEST(MdiMode, AShutDownRequestEndsTheLoopAfterTheBlock) {
  MillRig rig;
  rig.machine.code_hooks.UnknownMCodeHook = [&](std::int32_t) {
    rig.machine.shutdown.Raise();
    return ResultCode::Ok;
  };
  RunMdi(rig, {"M200", "G0 X0.5", std::nullopt});
  EXPECT_EQ(rig.prompts.offered.size(), 1u);
  EXPECT_EQ(rig.dir.Read(kMdiLogName), LogOf({kHeader, "M200"}));
}

}  // namespace
}  // namespace moltrane
