// The main quest window's kill cell in the assembled client signed in to the stand-in: a reroll
// refused once by the server and then taken; the client's challenges then agree with the
// stand-in's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/challenge_window_fixture.h"

namespace game::test {
namespace {

using ChallengeWindowE2eTest = ChallengeWindowFixture;

TEST_F(ChallengeWindowE2eTest, TheKillCellsRerollIsRefusedOnceThenTaken) {
  MainQuestViewModel* form = OpenChallenges();
  ASSERT_NE(form, nullptr);
  auto cell = form->DailyChallenges->Kill->Items.At(0);
  const std::string title = cell->Title.Value().value_or("");
  ASSERT_TRUE(cell->CanReroll.Value());

  run.game.ScriptFault("Challenges.RerollChallenge", kChallengeWindowFault,
                       "Refused for the test.");
  cell->OnReroll();
  cell->OnReroll();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Challenges.RerollChallenge: ERROR") == 1; }));
  EXPECT_EQ(run.game.Requests("Challenges.RerollChallenge").size(), 1U)
      << "the second tap came while the first reroll ran";
  // The error line is written before the command's undo runs: wait for the undo.
  run.RunFramesUntil([&] { return Read(&Rerolls) == 0; });
  EXPECT_EQ(Read(&Rerolls), 0) << "the refusal leaves the model as it was";
  EXPECT_EQ(form->DailyChallenges->Kill->Items.At(0)->Title.Value().value_or(""), title);
  // Once the refused reroll has finished, the next tap sends.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    if (run.game.Requests("Challenges.RerollChallenge").size() == 1) cell->OnReroll();
    return run.game.Requests("Challenges.RerollChallenge").size() == 2;
  }));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    cell = form->DailyChallenges->Kill->Items.At(0);
    return Read(&Rerolls) == 1 && cell->Title.Value().value_or("") != title;
  })) << "the second tap rerolled the hog's challenge; the cell shows "
      << cell->Title.Value().value_or("");
  EXPECT_EQ(run.game.Requests("Challenges.RerollChallenge").size(), 2U);
  ExpectChallengesAgree("the reroll taken");
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
