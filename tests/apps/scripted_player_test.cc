// The scripted player over a signed-in client: one step started a frame, each step's status line,
// its skip, check and lost rules, and a failure that ends the scenario naming the step.
#include "apps/headless_client/scripted_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "support/signed_in_assembly.h"

namespace apps {
namespace {

using ::testing::ElementsAre;
using Outcome = ScriptedPlayer::Outcome;

// Runs scripted steps over a signed-in client and compares the outcome, the printed lines and the
// number of starts with what the step rules promise. A step's start gives back a pending result:
// one already finished, one already failed with a reason, or a real command under way. The player
// gets its turns from inside the frame loop, so commands and model changes progress between turns.
// Counters live in shared pointers, because the steps that count are moved into the player while
// the test still reads them.
class ScriptedPlayerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test's body, so no case runs against a client that
  // did not sign in.
  void SetUp() override { ASSERT_TRUE(run.SignIn()); }

  // Turns until the scenario ends; the outcome, or Running when the bound passed.
  Outcome Play(ScriptedPlayer& player) {
    Outcome outcome = Outcome::Running;
    run.RunFramesUntil([&] {
      // The turn is taken inside the loop's condition, so it comes once for each time the loop
      // asks, and the last outcome is kept for the caller.
      outcome = player.Turn();
      return outcome != Outcome::Running;
    });
    return outcome;
  }

  // A step that sends nothing and succeeds, counting its starts.
  static ScriptedPlayer::Step Counted(std::string name, const std::shared_ptr<int>& starts) {
    // The second field is the skip rule; null means the step is never skipped. The check is left
    // unset, so a finished start is enough for the step to pass.
    return {std::move(name), nullptr, [starts] {
              ++*starts;
              return FinishedPending(true);
            }};
  }

  game::test::SignedInAssembly run;
  std::ostringstream text;
  // Must stay declared after the stream it is built on, since members are constructed in order of
  // declaration.
  ConsoleOutput output{text};
};

TEST_F(ScriptedPlayerTest, StepsStartOneAFrameEachWithItsLineAndTheRunEndsReached) {
  auto starts = std::make_shared<int>(0);
  std::vector<ScriptedPlayer::Step> steps;
  // As a skip rule, a returned text means skip and becomes the reason in the printed line.
  const ScriptedPlayer::Rule nothingToDo =
      [](const game::SpUserWrapper&) -> std::optional<std::string> { return "nothing to do"; };
  steps.push_back(Counted("first", starts));
  ScriptedPlayer::Step skipped = Counted("second", starts);
  skipped.skip = nothingToDo;
  steps.push_back(std::move(skipped));
  ScriptedPlayer::Step quiet = Counted("third", starts);
  quiet.skip = nothingToDo;
  // Skipped for the same reason as the step before, but without a line: "third" does not occur in
  // the output expected below.
  quiet.quietSkip = true;
  steps.push_back(std::move(quiet));
  ScriptedPlayer::Step worded = Counted("fourth", starts);
  // The text takes the place of the step's name in its line, giving "test fourth, as it went ok".
  worded.detail = std::make_shared<std::string>("fourth, as it went");
  steps.push_back(std::move(worded));
  ScriptedPlayer player(output, "test", std::move(steps));

  // Each turn starts at most one step (or skips one).
  EXPECT_EQ(player.Turn(), Outcome::Running);
  EXPECT_EQ(*starts, 1);
  // The first step has started, but its line comes only with a later turn.
  EXPECT_TRUE(output.Lines().empty());
  EXPECT_EQ(player.Turn(), Outcome::Running);
  EXPECT_EQ(*starts, 1);
  EXPECT_EQ(Play(player), Outcome::Reached);
  // Four steps but two starts: "second" and "third" were skipped, and a skip never calls the
  // start.
  EXPECT_EQ(*starts, 2);
  EXPECT_THAT(output.Lines(), ElementsAre("test first ok", "test second skipped: nothing to do",
                                          "test fourth, as it went ok", "test reached"));
  // A turn after the end repeats the outcome and prints nothing, so the output stays at four
  // lines.
  EXPECT_EQ(player.Turn(), Outcome::Reached);
  EXPECT_EQ(output.Lines().size(), 4u);
}

TEST_F(ScriptedPlayerTest, ACommandThatFailsOrACheckThatDoesNotHoldEndsTheRunNamingTheStep) {
  struct Case {
    const char* name;
    bool commandOk;
    const char* checked;
    const char* line;
    const char* problem;
    const char* unable = "";  // a start that could not act, and why
  };
  const Case cases[] = {
      {"refused", false, "", "test refused failed", "the step \"refused\" failed"},
      {"wrong", true, "the hero has no name", "test wrong failed: the hero has no name",
       "the step \"wrong\" did not hold: the hero has no name"},
      {"unable", false, "", "test unable failed: no such button",
       "the step \"unable\" failed: no such button", "no such button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream lines;
    ConsoleOutput out(lines);
    std::vector<ScriptedPlayer::Step> steps;
    const std::string checked = c.checked;
    // The reason text decides first: "unable" gives a pending result that failed with it.
    // Otherwise the flag decides: "refused" fails at its start, while "wrong" succeeds and then
    // fails on its check, which returns a text that is not empty.
    steps.push_back(
        {c.name, nullptr,
         [ok = c.commandOk, unable = std::string(c.unable)] {
           return unable.empty() ? FinishedPending(ok) : FailedPending(unable);
         },
         [checked](const game::SpUserWrapper&) -> std::optional<std::string> { return checked; }});
    auto after = std::make_shared<int>(0);
    steps.push_back(Counted("after", after));
    ScriptedPlayer player(out, "test", std::move(steps));
    // Asked before the first turn, so the problem already names the step that is next to run.
    EXPECT_THAT(player.Problem(), ::testing::HasSubstr(c.name)) << "the step under way";
    EXPECT_EQ(Play(player), Outcome::Failed);
    EXPECT_THAT(out.Lines(), ElementsAre(c.line));
    EXPECT_EQ(player.Problem(), c.problem);
    // A failure ends the scenario, so the step behind it is never started.
    EXPECT_EQ(*after, 0);
  }
}

// A real command whose effect the check waits for; a lost rule that sees it gone starts the
// step over once.
TEST_F(ScriptedPlayerTest, TheCheckWaitsForTheModelAndALostEffectStartsTheStepOver) {
  auto starts = std::make_shared<int>(0);
  // The lost rule swaps this to false as it reads it: it reports a loss the first time and none
  // after that. The command is therefore started exactly twice.
  auto lostOnce = std::make_shared<bool>(true);
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(
      {"rename the hero", nullptr,
       [starts] {
         ++*starts;
         return StartedCommand(std::make_shared<game::ChangeNameCmd>("Rowan"));
       },
       [](const game::SpUserWrapper& user) -> std::optional<std::string> {
         // A check has three answers: no value means ask again later, an empty text means it
         // holds, and any other text is the reason it failed.
         if (user.Hero()->Name() != "Rowan") return std::nullopt;
         return "";
       },
       nullptr,
       [lostOnce](const game::SpUserWrapper&) { return std::exchange(*lostOnce, false); }});
  ScriptedPlayer player(output, "test", std::move(steps));
  EXPECT_EQ(Play(player), Outcome::Reached);
  EXPECT_EQ(*starts, 2);
  EXPECT_THAT(output.Lines(),
              ElementsAre("test rename the hero undone before the server took it: again",
                          "test rename the hero ok", "test reached"));
}

}  // namespace
}  // namespace apps
